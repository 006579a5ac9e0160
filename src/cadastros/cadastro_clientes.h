// The rules of the quick client registration, below its window: the check of a CPF/CNPJ as
// typed, the lookup of its CL row and the storing of the client.
#pragma once

#include <optional>
#include <string>

namespace zorv {

class TDM1;

constexpr char kMsgCPFCNPJNumeroDigitos[] = "CPF/CNPJ inválido. Verifique o número de dígitos.";
constexpr char kMsgCPFCNPJNaoInformado[] = "CPF ou CNPJ não informado.";
constexpr char kMsgNomeClienteNaoInformado[] = "Nome do cliente não informado.";

// "CPF " + number + " inválido!", for a CNPJ too.
std::string MensagemCPFInvalido(const std::string& numero);

// A cleaned CPF/CNPJ text (11 or 14 digits, or a punctuated CNPJ of 18 characters): "" when it
// passes, else the message that refuses it.
std::string ConferirCPFCNPJ(const std::string& texto);

struct TCliente {
    std::string CNPJ_CPF, NOME, IE_RG;
};

// The CL row whose CNPJ_CPF equals the text, if there is one.
std::optional<TCliente> LocalizarCliente(TDM1& dm, const std::string& cpfCnpj);

enum class TGravacaoCliente { Gravado, SemNumero, SemNome };

// Stores the client: over the row of its number unless `novo` or there is none, else as a new
// row, which needs a number and a name (SemNumero, SemNome: nothing stored). `gravado` gets
// the values as the row holds them after its storing rules. Engine errors raise.
TGravacaoCliente GravarCliente(TDM1& dm, const TCliente& cliente, bool novo, TCliente& gravado);

}  // namespace zorv
