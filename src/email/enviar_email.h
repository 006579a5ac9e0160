// Sending one e-mail of the program (the fiscal files to the shop's accountant): fills the
// SMTP client from the arguments and section "Email" of ZorvECF.ini, sends it under the
// please-wait window and tells the operator the outcome through the UI services.
#pragma once

#include <string>

#include "configuracao/configuracao.h"
#include "email/fisc_mail.h"

namespace zorv {
class UIServices;
}

namespace zorv {

constexpr char kCaptionEnviandoEmail[] = "Enviando email...";
constexpr char kMsgEmailEnviado[] = "Email enviado com sucesso!";

// The body as sent: an HTML page around it unless it already holds "<html>" (any case).
std::string CorpoEmailHtml(const std::string& corpo);

// The text part of the message: the body as plain text, line breaks for "<br>", "<p>" and
// "</div>", the other tags (and a head with its title) dropped, the common entities decoded.
std::string CorpoEmailTexto(const std::string& corpo);

// The client filled from the arguments and the settings `ini` (RequerConexaoSegura and
// CertificadoCA of section "Email"), as EnviarEmail sends it; raises std::invalid_argument (in
// Portuguese) for what cannot make a message.
TFiscMail PrepararEmail(const std::string& host, const std::string& porta, const std::string& conta,
                        const std::string& senha, const std::string& destinatario,
                        const std::string& assunto, const std::string& corpo,
                        const std::string& anexo, const std::string& anexo2,
                        const TConfiguracao& ini = TConfiguracao());

// `host` may still carry ":port"; the port argument, when not empty, wins over it, and
// without either the port is 587. `anexo` and `anexo2` are file paths, skipped when empty or
// missing. Returns nothing: success and failure are shown through `ui`.
void EnviarEmail(UIServices& ui, const TConfiguracao& ini, const std::string& host,
                 const std::string& porta, const std::string& conta, const std::string& senha,
                 const std::string& destinatario, const std::string& assunto,
                 const std::string& corpo, const std::string& anexo,
                 const std::string& anexo2 = "");

}  // namespace zorv
