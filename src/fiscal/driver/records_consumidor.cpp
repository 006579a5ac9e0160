#include "fiscal/driver/records_consumidor.h"

#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {

namespace {

std::string Aparado(const std::string& texto) {
    return Trim(texto, kEspacosC);
}

}  // namespace

void TFiscECFConsumidor::AtribuiConsumidor(const std::string& CPF_CNPJ, const std::string& ANome,
                                           const std::string& AEndereco) {
    const std::string documento = Aparado(CPF_CNPJ);
    const std::string nome = Aparado(ANome);
    const std::string endereco = Aparado(AEndereco);
    if (documento.empty()) throw EFiscECFErro("CPF/CNPJ Não informado");
    if (!endereco.empty() && nome.empty())
        throw EFiscECFErro("Para informar o Endereço é necessário informar o Nome");
    Documento = documento;
    Nome = nome;
    Endereco = endereco;
    Enviado = false;
}

void TFiscECFConsumidor::Limpar() {
    Nome.clear();
    Endereco.clear();
    Documento.clear();
    Enviado = false;
}

}  // namespace zorv
