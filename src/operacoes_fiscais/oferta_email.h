// The offer, after the Ato Cotepe and mirror files are made, to e-mail the file to the shop's
// accountant: the recipient asked for (and remembered), the HTML body with the shop's data,
// the server and account of section "Email", and the sending itself handed to the sender.
#pragma once

#include <functional>
#include <string>

#include "configuracao/secao_email.h"

namespace zorv {

class UIServices;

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

// The program's sender: SMTP with the settings of section "Email" of `ini`.
void EnviarEmailArquivo(UIServices& ui, const TEmailArquivo& email, const TConfiguracao& ini);

constexpr char kMsgSemDestinatario[] = "Nenhum destinatário informado: o email não foi enviado.";

// The HTML body: the introduction of the file kind, the shop, and the signature block.
std::string CorpoEmailArquivo(TArquivoEnviado tipo, const TEmpresaEmail& empresa);

// "host:port" → host (before the first ":") and port (at most five characters after it).
void SepararServidorSMTP(const std::string& smtp, std::string& host, std::string& porta);

// Asks `ui` whether to send; then the recipient, proposed by DestinatarioProposto and stored into
// UltmEmailEnviado of `ini` (none typed: nothing is sent); then sends through `enviar`
// (EnviarEmailArquivo when empty) and says "Processo concluído." whatever the outcome, which the
// sender has already told.
void OferecerEnvioEmail(UIServices& ui, TArquivoEnviado tipo, const std::string& arquivo,
                        const TEmpresaEmail& empresa, const TConfiguracao& ini,
                        const TEnviarEmail& enviar);

}  // namespace zorv
