/*
 * Builds an HTML message from plain arguments and sends it, telling the operator the outcome in
 * message boxes. PrepararEmail fills and checks the message and lets its exceptions out;
 * EnviarEmail calls it first, and opens the wait window and sends only when it succeeds. Since
 * EnviarEmail returns nothing and shows each std::exception itself, its caller cannot tell success
 * from failure.
 */
#include "mail/enviar_email.h"

#include <fmt/format.h>
#include <filesystem>

#include "core/text_codec.h"
#include "core/ui_services.h"
#include "mail/config_email.h"

namespace zorv {
namespace {

constexpr char kPortaPadrao[] = "587";

void Anexar(TFiscMail& mail, const std::string& arquivo) {
    std::error_code erro;
    // The error_code overload does not throw on a bad path, so a name that is empty or is not a
    // regular file adds no attachment and raises nothing.
    if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, erro))
        mail.Attachments.push_back(arquivo);
}

}  // namespace

TFiscMail PrepararEmail(const std::string& host, const std::string& porta, const std::string& conta,
                        const std::string& senha, const std::string& destinatario,
                        const std::string& assunto, const std::string& corpo,
                        const std::string& anexo, const std::string& anexo2) {
    TFiscMail mail;
    const std::string html = CorpoEmailHtml(corpo);
    mail.From = conta;
    mail.FromName = conta;
    const size_t doisPontos = host.find(':');
    // Without a colon the position is npos and substr keeps the whole host.
    mail.Host = host.substr(0, doisPontos);
    mail.Username = conta;
    mail.Password = senha;
    // The port is chosen in order: `porta` when given, then what follows the colon in `host`, then
    // 587. So "mail.example.com:465" with an empty `porta` gives host "mail.example.com" and port
    // "465".
    mail.Port = kPortaPadrao;
    if (!porta.empty())
        mail.Port = porta;
    else if (doisPontos != std::string::npos)
        mail.Port = host.substr(doisPontos + 1, 5);
    mail.Recipients.push_back({destinatario, destinatario});
    mail.Subject = assunto;
    mail.IsHTML = true;
    mail.Body = html;
    mail.AltBody = html;
    // These two come from the settings, not from the arguments, so they apply whatever account the
    // caller passes.
    mail.SetSSL = LerRequerConexaoSegura();
    mail.CertificadoCA = LerCertificadoCA();
    Anexar(mail, anexo);
    Anexar(mail, anexo2);
    mail.Verificar();
    return mail;
}

std::string CorpoEmailHtml(const std::string& corpo) {
    // The upper-casing serves the test alone: "<html>" and "<Html>" are both recognised, and the
    // body is returned as it came rather than wrapped a second time.
    if (Utf8Upper(corpo).find("<HTML>") != std::string::npos) return corpo;
    return "<html><head><title>ZORV INFORMÁTICA</title></head>"
           "<body text=\"#3333FF\" link=\"#0033FF\" alink=\"#0033FF\" vlink=\"#0033FF\" "
           "bgcolor=\"#F6F4FF\"><font size=\"3\" color=\"#000000\" face=\"Arial\">" +
           corpo + "</font></body></html>";
}

void EnviarEmail(const std::string& host, const std::string& porta, const std::string& conta,
                 const std::string& senha, const std::string& destinatario,
                 const std::string& assunto, const std::string& corpo, const std::string& anexo,
                 const std::string& anexo2) {
    TFiscMail mail;
    try {
        mail =
            PrepararEmail(host, porta, conta, senha, destinatario, assunto, corpo, anexo, anexo2);
    } catch (const std::exception& e) {
        UI().MessageBox(e.what(), MsgIcon::Information, MsgButtons::OK);
        return;
    }

    // Opened after the preparation, so the failure path above has no wait window to close.
    UI().ShowPleaseWait(kCaptionEnviandoEmail);
    try {
        mail.Send();
    } catch (const std::exception& e) {
        // A failure of any other kind in the sending is shown the same way, under a kind of
        // its own.
        const auto* erro = dynamic_cast<const EEmailErro*>(&e);
        // From here each way out must close the wait window before its message box is shown.
        UI().ClosePleaseWait();
        UI().MessageBox(
            fmt::format("Failed!\r[{}] {}", erro ? erro->Tipo() : "EEmailErro", e.what()),
            MsgIcon::Information, MsgButtons::OK);
        UI().MessageBox(e.what(), MsgIcon::Information, MsgButtons::OK);
        return;
    }
    UI().ClosePleaseWait();
    UI().MessageBox(kMsgEmailEnviado, MsgIcon::Information, MsgButtons::OK, "Confirmação");
}

}  // namespace zorv
