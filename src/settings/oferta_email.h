// The offer, after the Ato Cotepe and mirror files are made, to e-mail the file to the shop's
// accountant: the recipient asked for (and remembered), the HTML body with the shop's data,
// the server and account of section "Email", and the sending itself handed to the sender.
#pragma once

#include <functional>
#include <string>

namespace zorv {

// The shop as the settings window's company fields stand when the offer is made.
struct TEmpresaEmail {
    std::string RazaoSocial, Endereco, Bairro, Cidade, UF, Telefone;
};

enum class TArquivoEnviado { Cotepe1704, EspelhoLMF };

// One message with the generated file attached.
struct TEmailArquivo {
    std::string Host, Porta, Conta, Senha, Destinatario, Assunto, Corpo, Anexo;
};
// Sends the message and tells the operator how it went.
using TEnviarEmail = std::function<void(const TEmailArquivo&)>;

// The program's sender: SMTP with the settings of section "Email".
void EnviarEmailArquivo(const TEmailArquivo& email);

// Section "Email" values used when nothing was configured: the maker's server, account and
// support mailbox.
constexpr char kSMTPPadraoEnvio[] = "smtp.zorvcomercio.com.br:587";
constexpr char kContaPadraoEnvio[] = "arquivos@zorvcomercio.com.br";
constexpr char kMsgSemDestinatario[] = "Nenhum destinatário informado: o email não foi enviado.";

// The recipient offered: the accountant's address once the shop set it, else the last one
// typed, else nothing (the files never go to anyone by default).
std::string DestinatarioProposto(const std::string& arquivoIni);

// The HTML body: the introduction of the file kind, the shop, and the signature block.
std::string CorpoEmailArquivo(TArquivoEnviado tipo, const TEmpresaEmail& empresa);

// "host:port" → host (before the first ":") and port (at most five characters after it).
void SepararServidorSMTP(const std::string& smtp, std::string& host, std::string& porta);

// Asks whether to send; then the recipient, proposed by DestinatarioProposto and stored into
// UltmEmailEnviado of `arquivoIni` (none typed: nothing is sent); then sends through `enviar`
// (EnviarEmailArquivo when empty) and says "Processo concluído." whatever the outcome, which the
// sender has already told.
void OferecerEnvioEmail(TArquivoEnviado tipo, const std::string& arquivo,
                        const TEmpresaEmail& empresa, const std::string& arquivoIni,
                        const TEnviarEmail& enviar);

}  // namespace zorv
