/*
 * Answers two lookups over the constant tables of the header, holding no state: the actions of a
 * key in a given control, and the help text of a moment.
 */
#include "venda/teclas_venda.h"

namespace zorv {
namespace {

bool Aplica(LocalTecla onde, ControleVenda controle) {
    switch (onde) {
        case LocalTecla::Qualquer:
            return true;
        case LocalTecla::CampoCodigo:
            return controle == ControleVenda::Codigo;
        case LocalTecla::CampoCPFCNPJ:
            return controle == ControleVenda::CPFCNPJ;
        case LocalTecla::CampoVlrUnitario:
            return controle == ControleVenda::VlrUnitario;
    }
    return false;
}

}  // namespace

std::vector<AcaoTecla> AcoesDaTecla(TeclaVenda tecla, ControleVenda controle) {
    std::vector<AcaoTecla> acoes;
    // Rows are not exclusive: each match is added, so table order is execution order, and a key
    // without a match gives an empty list.
    for (const RegraTecla& regra : kRegrasTeclas)
        if (regra.tecla == tecla && Aplica(regra.onde, controle)) acoes.push_back(regra.acao);
    return acoes;
}

const char* TextoAjudaTeclas(AjudaTeclas quando) {
    for (const TextoAjuda& t : kTextosAjuda)
        if (t.quando == quando) return t.texto;
    return "";
}

}  // namespace zorv
