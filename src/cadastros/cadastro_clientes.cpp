/*
 * Checks a CPF or CNPJ as typed, and finds and stores client rows through TbClientes, which is
 * opened when needed. The lookup and the storing use the number exactly as given: they neither
 * strip separators nor call ConferirCPFCNPJ, so that check is up to the caller.
 */
#include "cadastros/cadastro_clientes.h"

#include "dados/dm1.h"
#include "cadastros/verifica_cnpj_cpf.h"

namespace zorv {
namespace {

std::string SemSeparadores(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '.' && c != '/' && c != '-') out += c;
    return out;
}

TCliente Linha(TTable& cl) {
    return {cl.FieldByName("CNPJ_CPF").AsString(), cl.FieldByName("NOME").AsString(),
            cl.FieldByName("IE_RG").AsString()};
}

}  // namespace

std::string MensagemCPFInvalido(const std::string& numero) {
    return "CPF " + numero + " inválido!";
}

std::string ConferirCPFCNPJ(const std::string& texto) {
    const size_t tamanho = texto.size();
    // The length is taken before separators are removed, so a punctuated CPF, also 14 characters,
    // goes on and is verified as 11 digits.
    if (tamanho != 11 && tamanho != 14 && tamanho != 18) return kMsgCPFCNPJNumeroDigitos;
    const std::string numero = SemSeparadores(texto);
    if (!TVerificaCnpjCpf(numero).Verificar()) return MensagemCPFInvalido(numero);
    return "";
}

std::optional<TCliente> LocalizarCliente(TDM1& dm, const std::string& cpfCnpj) {
    TTable& cl = dm.TbClientes;
    if (!cl.Active()) cl.Open();
    if (!cl.Locate("CNPJ_CPF", cpfCnpj)) return std::nullopt;
    return Linha(cl);
}

TGravacaoCliente GravarCliente(TDM1& dm, const TCliente& cliente, bool novo, TCliente& gravado) {
    TTable& cl = dm.TbClientes;
    if (!cl.Active()) cl.Open();
    // Locate() also moves the table to the row that Edit() will change. With `novo` no existing
    // row is looked for.
    const bool existente = !novo && cl.Locate("CNPJ_CPF", cliente.CNPJ_CPF);
    if (!existente) {
        if (cliente.CNPJ_CPF.empty()) return TGravacaoCliente::SemNumero;
        if (cliente.NOME.empty()) return TGravacaoCliente::SemNome;
        cl.Append();
    } else {
        cl.Edit();
    }
    try {
        cl.FieldByName("CNPJ_CPF").SetAsString(cliente.CNPJ_CPF);
        cl.FieldByName("NOME").SetAsString(cliente.NOME);
        cl.FieldByName("IE_RG").SetAsString(cliente.IE_RG);
        cl.Post();
    } catch (...) {
        // Drops the half-filled row, so the table is not left in edit state for its next user.
        cl.Cancel();
        throw;
    }
    gravado = Linha(cl);
    return TGravacaoCliente::Gravado;
}

}  // namespace zorv
