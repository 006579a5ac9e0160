/*
 * Offers to e-mail a generated file and carries the offer through: question, recipient, message,
 * sending. OferecerEnvioEmail drives the steps and leaves at the first refusal; the server and
 * account come from the settings, the body from CorpoEmailArquivo. The sending goes through a
 * replaceable function, with EnviarEmailArquivo as the fallback. Nothing is caught here, so an
 * exception from reading the settings or sending reaches the caller.
 */
#include "operacoes_fiscais/oferta_email.h"

#include "core/ui_services.h"
#include "email/enviar_email.h"
#include "venda/fabricante.h"

namespace zorv {
namespace {

constexpr char kIntroducaoCotepe[] =
    "Segue anexo o arquivo gerado conforme Ato Cotepe 17/04, extraído da impressora fiscal do "
    "contribuinte abaixo identificado:<br><br>Nome: ";
constexpr char kIntroducaoEspelho[] =
    "Segue anexo o arquivo espelho da Leitura da Memória Fiscal, extraído da impressora fiscal "
    "do contribuinte abaixo identificado:<br><br>Nome: ";

// The maker's signature, one line each.
constexpr const char* kAssinatura[] = {
    "Zorv Comércio - Automação Comercial",
    kEnderecoWeb,
    "facebook.com/zorvcomercio",
    "instagram.com/zorvcomercio",
};

}  // namespace

std::string CorpoEmailArquivo(TArquivoEnviado tipo, const TEmpresaEmail& empresa) {
    // Each introduction ends in "Nome: ", so the shop's name has to be the next thing appended. A
    // kind other than Cotepe1704 gets the mirror file's introduction, which a new enumerator would
    // inherit too.
    std::string corpo =
        tipo == TArquivoEnviado::Cotepe1704 ? kIntroducaoCotepe : kIntroducaoEspelho;
    corpo += empresa.RazaoSocial + "<br>";
    corpo += "Endereço: " + empresa.Endereco + "<br>";
    corpo += "Bairro: " + empresa.Bairro + "<br>";
    corpo += "Cidade/Estado: " + empresa.Cidade + "/" + empresa.UF + "<br>";
    corpo += "Telefone: " + empresa.Telefone + "<br>";
    corpo += "<br><br><br><br>";
    corpo += "Arquivo gerado pelo aplicativo ZorvECF<br>";
    for (const char* linha : kAssinatura) corpo += std::string(linha) + "<br>";
    return corpo;
}

void EnviarEmailArquivo(UIServices& ui, const TEmailArquivo& e, const TConfiguracao& ini) {
    EnviarEmail(ui, ini, e.Host, e.Porta, e.Conta, e.Senha, e.Destinatario, e.Assunto, e.Corpo,
                e.Anexo);
}

void SepararServidorSMTP(const std::string& smtp, std::string& host, std::string& porta) {
    const size_t doisPontos = smtp.find(':');
    // "smtp.example.com:587" gives "smtp.example.com" and "587"; without a colon the whole text is
    // the host and the port is empty. Five characters are enough for the highest port, 65535.
    host = smtp.substr(0, doisPontos);
    porta = doisPontos == std::string::npos ? "" : smtp.substr(doisPontos + 1, 5);
}

void OferecerEnvioEmail(UIServices& ui, TArquivoEnviado tipo, const std::string& arquivo,
                        const TEmpresaEmail& empresa, const TConfiguracao& ini,
                        const TEnviarEmail& enviar) {
    if (ui.MessageBox("Deseja enviar os arquivos gerados por email?", MsgIcon::Confirmation,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const std::string destinatario = ui.InputBox(
        "Enviar email para", "Informe o email do destinatário", DestinatarioProposto(ini));
    if (destinatario.empty()) {
        // Nobody to send to: the files are sent to no one by mistake.
        ui.MessageBox(kMsgSemDestinatario, MsgIcon::Information);
        return;
    }
    // Stored before the attempt, so the address is kept even when the sending fails.
    GravarUltimoDestinatario(ini, destinatario);

    TEmailArquivo email;
    SepararServidorSMTP(ini.Ler(chaves::kEmailSMTPEnvio), email.Host, email.Porta);
    email.Conta = ini.Ler(chaves::kEmailContaEnvio);
    email.Senha = LerSenhaEmail(ini);
    email.Destinatario = destinatario;
    email.Assunto = "Arquivos ECF";
    email.Corpo = CorpoEmailArquivo(tipo, empresa);
    email.Anexo = arquivo;
    // Calling an empty std::function would throw, so the test must come before the call.
    if (enviar)
        enviar(email);
    else
        EnviarEmailArquivo(ui, email, ini);
    ui.MessageBox("Processo concluído.", MsgIcon::Information);
}

}  // namespace zorv
