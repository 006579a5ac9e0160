/*
 * Builds one message from the caller's arguments and the settings, sends it and shows the outcome
 * in message boxes. EnviarEmail has PrepararEmail fill and check the client, with the HTML part
 * and the plain part both derived from the same body text; a message refused at that stage is
 * reported before the wait window opens. The sending then runs under that window, which is closed
 * before the outcome is shown.
 */
#include "email/enviar_email.h"

#include <fmt/format.h>
#include <cstring>
#include <filesystem>

#include "configuracao/secao_email.h"
#include "core/text_codec.h"
#include "core/ui_services.h"

namespace zorv {
namespace {

constexpr char kPortaPadrao[] = "587";

void Anexar(TFiscMail& mail, const std::string& arquivo) {
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing, and the message goes without it.
    std::error_code erro;
    if (!arquivo.empty() && std::filesystem::is_regular_file(arquivo, erro))
        mail.Attachments.push_back(arquivo);
}

}  // namespace

TFiscMail PrepararEmail(const std::string& host, const std::string& porta, const std::string& conta,
                        const std::string& senha, const std::string& destinatario,
                        const std::string& assunto, const std::string& corpo,
                        const std::string& anexo, const std::string& anexo2,
                        const TConfiguracao& ini) {
    TFiscMail mail;
    const std::string html = CorpoEmailHtml(corpo);
    mail.From = conta;
    mail.FromName = conta;
    const size_t doisPontos = host.find(':');
    mail.Host = host.substr(0, doisPontos);
    mail.Username = conta;
    mail.Password = senha;
    mail.Port = kPortaPadrao;
    // For host "mail:2525" an empty porta gives 2525, while porta "465" gives 465 and the suffix
    // is ignored; Host is "mail" either way. "mail:" with an empty porta leaves Port empty, which
    // Verificar refuses.
    if (!porta.empty())
        mail.Port = porta;
    else if (doisPontos != std::string::npos)
        mail.Port = host.substr(doisPontos + 1, 5);
    mail.Recipients.push_back({destinatario, destinatario});
    mail.Subject = assunto;
    mail.IsHTML = true;
    mail.Body = html;
    mail.AltBody = CorpoEmailTexto(corpo);
    mail.SetSSL = LerRequerConexaoSegura(ini);
    mail.CertificadoCA = LerCertificadoCA(ini);
    Anexar(mail, anexo);
    Anexar(mail, anexo2);
    mail.Verificar();
    return mail;
}

std::string CorpoEmailTexto(const std::string& corpo) {
    struct Entidade {
        const char* nome;
        const char* texto;
    };
    // Matched in exactly this spelling. What a replacement yields is not scanned again, so
    // "&amp;lt;" ends as "&lt;" and not as "<".
    constexpr Entidade kEntidades[] = {{"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
                                       {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string texto;
    size_t i = 0;
    while (i < corpo.size()) {
        if (corpo[i] == '<') {
            const size_t fim = corpo.find('>', i);
            if (fim == std::string::npos) break;  // an unclosed tag ends the text
            const std::string tag = Utf8Upper(corpo.substr(i + 1, fim - i - 1));
            if (tag.rfind("HEAD", 0) == 0) {
                // The page's head (its title) is not part of the message.
                const size_t fimHead = Utf8Upper(corpo).find("</HEAD>", fim);
                // Without a closing tag just the opening one is skipped and the rest is kept as
                // text; 7 is the length of "</HEAD>".
                i = fimHead == std::string::npos ? fim + 1 : fimHead + 7;
                continue;
            }
            // The prefix test on BR also covers "<br/>" and "<br />". P is compared whole or with
            // a following space, so that "<pre>" is not taken for a paragraph. Opening and closing
            // tags both break the line: "<p>A</p><p>B</p>" leaves an empty line between A and B.
            if (tag.rfind("BR", 0) == 0 || tag == "P" || tag.rfind("P ", 0) == 0 || tag == "/P" ||
                tag == "/DIV")
                texto += "\r\n";
            i = fim + 1;
            continue;
        }
        if (corpo[i] == '&') {
            bool trocada = false;
            for (const Entidade& e : kEntidades)
                if (corpo.compare(i, std::strlen(e.nome), e.nome) == 0) {
                    texto += e.texto;
                    i += std::strlen(e.nome);
                    trocada = true;
                    break;
                }
            if (trocada) continue;
        }
        texto += corpo[i++];
    }
    return texto;
}

std::string CorpoEmailHtml(const std::string& corpo) {
    if (Utf8Upper(corpo).find("<HTML>") != std::string::npos) return corpo;
    // The body goes in as it stands: its tags keep working, and a literal "<" has to arrive as
    // "&lt;", which CorpoEmailTexto decodes for the plain part.
    return "<html><head><title>ZORV INFORMÁTICA</title></head>"
           "<body text=\"#3333FF\" link=\"#0033FF\" alink=\"#0033FF\" vlink=\"#0033FF\" "
           "bgcolor=\"#F6F4FF\"><font size=\"3\" color=\"#000000\" face=\"Arial\">" +
           corpo + "</font></body></html>";
}

void EnviarEmail(UIServices& ui, const TConfiguracao& ini, const std::string& host,
                 const std::string& porta, const std::string& conta, const std::string& senha,
                 const std::string& destinatario, const std::string& assunto,
                 const std::string& corpo, const std::string& anexo, const std::string& anexo2) {
    TFiscMail mail;
    try {
        mail = PrepararEmail(host, porta, conta, senha, destinatario, assunto, corpo, anexo, anexo2,
                             ini);
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Information, MsgButtons::OK);
        return;
    }

    ui.ShowPleaseWait(kCaptionEnviandoEmail);
    try {
        mail.Send();
    } catch (const std::exception& e) {
        // A failure of any other kind in the sending is shown the same way, under a kind of
        // its own.
        const auto* erro = dynamic_cast<const EEmailErro*>(&e);
        ui.ClosePleaseWait();
        ui.MessageBox(fmt::format("Failed!\r[{}] {}", erro ? erro->Tipo() : "EEmailErro", e.what()),
                      MsgIcon::Information, MsgButtons::OK);
        ui.MessageBox(e.what(), MsgIcon::Information, MsgButtons::OK);
        return;
    }
    ui.ClosePleaseWait();
    ui.MessageBox(kMsgEmailEnviado, MsgIcon::Information, MsgButtons::OK, "Confirmação");
}

}  // namespace zorv
