// EnviarEmail against a real SMTP server on loopback (tests/email/smtp_server.py), with the
// scripted UI services standing for the operator.
#include "email/enviar_email.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "configuracao/secao_email.h"
#include "core/config_store.h"
#include "email/servidor_smtp.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"

namespace zorv {
namespace {

using test::ServidorSmtp;

constexpr char kDestinatario[] = "contador@escritorio.test";
// The length 22 is needed because the text holds a zero byte, where a plain C string would stop
// after "LMFC". It counts the 21 bytes written plus the literal's own closing zero, so a second
// zero byte stands before "fim" and the whole is 25 bytes.
const std::string kAnexoBytes = std::string("LMFC\0\x01\xff\xe7 assinatura\r\n", 22) + "fim";

// Tests call Configurar before sending: whether the connection must be secure and which extra
// authority is trusted come from the stored settings, not from the arguments of EnviarEmail.
class EnviarEmailTest : public ::testing::Test {
  protected:
    // Section "Email" as the shop left it: the secure-connection box, and the server's own
    // certificate as the extra trusted authority when `confiavel`.
    void Configurar(bool seguro, const ServidorSmtp* confiavel) {
        GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, seguro ? "S" : "N",
                           "RequerConexaoSegura");
        // With a null `confiavel` no authority is written, which is what the untrusted certificate
        // case relies on.
        if (confiavel)
            GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, confiavel->Certificado(),
                               chaves::kEmailCertificadoCA.chave);
    }

    // An empty `porta` leaves the port written after the colon in `host` to count; an empty
    // `anexo` or `anexo2` means no attachment.
    void Enviar(const std::string& host, const std::string& porta, const std::string& senha,
                const std::string& corpo, const std::string& anexo,
                const std::string& anexo2 = "") {
        // The same kUsuario serves as login and as sender, so the tests expect it both in "login"
        // and in "mail_from".
        EnviarEmail(ui, TConfiguracao(), host, porta, ServidorSmtp::kUsuario, senha, kDestinatario,
                    "Arquivos ECF", corpo, anexo, anexo2);
    }

    // The ASSERT leaves only this helper when it fails, so it keeps messages[0] from being read on
    // an empty list but the calling test still goes on. Tests therefore check the size of their
    // own lists again.
    void EsperarSucesso() {
        ASSERT_EQ(ui.messages.size(), 1u) << ui.LastMessage();
        EXPECT_EQ(ui.messages[0].text, "Email enviado com sucesso!");
        EXPECT_EQ(ui.messages[0].caption, "Confirmação");
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
        // The whole list is compared: the wait window must have been shown exactly once, and the
        // next check wants it gone again.
        EXPECT_EQ(ui.pleaseWaitCaptions, std::vector<std::string>{"Enviando email..."});
        EXPECT_FALSE(ui.pleaseWaitVisible);
    }

    test::ScratchHome home;
    test::ScriptedUIServices ui;
};

TEST_F(EnviarEmailTest, StartTlsDeliversHtmlWithPlainAlternativeAndTheAttachmentBytes) {
    // The server has to exist before Configurar, which stores the path or text its Certificado()
    // returns, and before its port can be put into the host.
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTLS);
    Configurar(true, &servidor);
    home.Write("LMFC_20261216.txt", kAnexoBytes);

    Enviar("localhost:" + servidor.PortaTexto(), "", ServidorSmtp::kSenha,
           "Segue o espelho da memória fiscal.<br>Açúcar & café", home.File("LMFC_20261216.txt"));

    EsperarSucesso();
    const auto recebidas = servidor.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    const auto& m = recebidas[0];
    EXPECT_EQ(m["tls"], "starttls");
    EXPECT_EQ(m["login"], ServidorSmtp::kUsuario);
    EXPECT_EQ(m["mail_from"], ServidorSmtp::kUsuario);
    EXPECT_EQ(m["rcpt_tos"], nlohmann::json::array({kDestinatario}));
    // No display name is passed in, so the address itself is expected as the quoted name, for
    // sender and recipient alike.
    EXPECT_EQ(m["from"], std::string("\"loja@zorv.test\" <loja@zorv.test>"));
    EXPECT_EQ(m["to"], std::string("\"contador@escritorio.test\" <contador@escritorio.test>"));
    EXPECT_EQ(m["subject"], "Arquivos ECF");
    EXPECT_FALSE(m["date"].get<std::string>().empty());
    EXPECT_EQ(m["content_type"], "multipart/mixed");

    // The expected page is built with the same function the program offers; its exact markup is
    // pinned separately in the CorpoEmailHtml test.
    const std::string html = CorpoEmailHtml("Segue o espelho da memória fiscal.<br>Açúcar & café");
    ASSERT_EQ(m["parts"].size(), 2u);
    // The order matters: in a multipart/alternative message the later part is the preferred one,
    // so the plain text has to come before the HTML.
    EXPECT_EQ(m["parts"][0]["type"], "text/plain");
    EXPECT_EQ(m["parts"][1]["type"], "text/html");
    // The decoded texts, line ends aside: the body as plain text, and the wrapped page.
    const std::string esperados[] = {"Segue o espelho da memória fiscal.\nAçúcar & café", html};
    for (int i = 0; i < 2; ++i) {
        const auto& parte = m["parts"][i];
        EXPECT_EQ(parte["charset"], "utf-8");
        // Line ends at the tail are dropped and each CR is removed, so the "\r\n" that stands for
        // <br> in the text part compares equal to the "\n" expected here.
        std::string texto = parte["text"];
        while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
        std::string semCR;
        for (char c : texto)
            if (c != '\r') semCR += c;
        EXPECT_EQ(semCR, esperados[i]);
    }
    ASSERT_EQ(m["attachments"].size(), 1u);
    EXPECT_EQ(m["attachments"][0]["filename"], "LMFC_20261216.txt");
    EXPECT_EQ(m["attachments"][0]["encoding"], "base64");
    // Compared byte for byte: the zero bytes, the bytes above 127 and the CR LF in the middle must
    // all survive the base64 trip.
    EXPECT_EQ(servidor.Anexo(1, "LMFC_20261216.txt"), kAnexoBytes);
}

// Uses PrepararEmail and Send directly, because PortaTLSImplicito has to be changed between the
// two. With the mail's port equal to it, TLS starts with the connection instead of after a
// STARTTLS command.
TEST_F(EnviarEmailTest, ImplicitTlsWhenTheBoxIsTickedOnTheImplicitPort) {
    ServidorSmtp servidor(ServidorSmtp::Modo::TLS);
    Configurar(true, &servidor);
    // The rule is tested on 465 below; here the client takes the test server's port for it.
    TFiscMail mail =
        PrepararEmail("localhost", servidor.PortaTexto(), ServidorSmtp::kUsuario,
                      ServidorSmtp::kSenha, kDestinatario, "Arquivos ECF", "corpo", "", "");
    mail.PortaTLSImplicito = servidor.PortaTexto();
    mail.Send();

    const auto recebidas = servidor.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0]["tls"], "implicit");
    EXPECT_EQ(recebidas[0]["login"], ServidorSmtp::kUsuario);
}

TEST_F(EnviarEmailTest, PortArgumentWinsOverTheHostPortAndMissingAttachmentIsSkipped) {
    ServidorSmtp servidor(ServidorSmtp::Modo::StartTLS);
    Configurar(true, &servidor);
    home.Write("existe.txt", "conteúdo");

    // The host names a closed port and the argument the live one, so a delivery is possible only
    // if the argument wins.
    Enviar("localhost:" + std::to_string(test::PortaFechada()), servidor.PortaTexto(),
           ServidorSmtp::kSenha, "<HTML><body>pronto</body></html>", home.File("nao-existe.txt"),
           home.File("existe.txt"));

    EsperarSucesso();
    const auto recebidas = servidor.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    // rfind with position 0 is a "starts with" test: it gives 0 only when the text begins with the
    // page. Line ends added after it do not matter, but a second wrapping would.
    EXPECT_EQ(recebidas[0]["parts"][1]["text"].get<std::string>().rfind(
                  "<HTML><body>pronto</body></html>", 0),
              0u);
    ASSERT_EQ(recebidas[0]["attachments"].size(), 1u);
    EXPECT_EQ(recebidas[0]["attachments"][0]["filename"], "existe.txt");
}

TEST_F(EnviarEmailTest, UntickedBoxSendsPlainSmtp) {
    ServidorSmtp servidor(ServidorSmtp::Modo::Plain);
    Configurar(false, nullptr);
    Enviar("127.0.0.1:" + servidor.PortaTexto(), "", "", "corpo", "");
    EsperarSucesso();
    const auto recebidas = servidor.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0]["tls"], "none");
}

// One way for a sending to fail. `portaFechada` aims at a port without a listener, `confiavel`
// stores the server's certificate as trusted, `senhaCerta` picks the right password; `tipo` is the
// bracketed kind shown to the operator.
struct Falha {
    const char* nome;
    ServidorSmtp::Modo modo;
    bool portaFechada, confiavel, senhaCerta;
    const char* tipo;
    const char* mensagem;  // part of it
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from EnviarEmailTest.
class EnviarEmailFalhaTest : public EnviarEmailTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(EnviarEmailFalhaTest, ShowsFailedWithKindAndMessageThenTheMessageAlone) {
    const Falha& f = GetParam();
    // Started even for the closed port case, so that the last check can ask in every case that
    // nothing was delivered.
    ServidorSmtp servidor(f.modo);
    Configurar(true, f.confiavel ? &servidor : nullptr);
    const std::string porta =
        f.portaFechada ? std::to_string(test::PortaFechada()) : servidor.PortaTexto();

    Enviar("localhost:" + porta, "", f.senhaCerta ? ServidorSmtp::kSenha : "senha-errada", "corpo",
           "");

    ASSERT_EQ(ui.messages.size(), 2u) << ui.LastMessage();
    const std::string primeira = ui.messages[0].text, segunda = ui.messages[1].text;
    // The second box is the bare message and the first is the same message behind "Failed!\r[kind]
    // ", so this one comparison ties both boxes together.
    EXPECT_EQ(primeira, "Failed!\r[" + std::string(f.tipo) + "] " + segunda);
    EXPECT_NE(segunda.find(f.mensagem), std::string::npos) << segunda;
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui.messages[1].icon, MsgIcon::Information);
    EXPECT_FALSE(ui.pleaseWaitVisible);
    EXPECT_TRUE(servidor.Recebidas().empty());
}

// Each row breaks one thing and leaves the rest right, so the failure has a single cause.
// LoginRecusado, with false, true, false, reaches an open port and a trusted certificate and fails
// only on the password. The lambda turns `nome` into the test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, EnviarEmailFalhaTest,
    ::testing::Values(Falha{"LoginRecusado", ServidorSmtp::Modo::StartTLS, false, true, false,
                            "EEmailLogin", "535 5.7.8 Authentication credentials invalid"},
                      Falha{"PortaSemServidor", ServidorSmtp::Modo::StartTLS, true, true, true,
                            "EEmailConexao", "Failed to connect to localhost port"},
                      Falha{"CertificadoNaoConfiavel", ServidorSmtp::Modo::StartTLS, false, false,
                            true, "EEmailCertificado", "SSL certificate problem"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A server that answers every connection "421" and hangs up: a failure that may pass, so the
// client tries three times in all, then reports the server's words.
TEST_F(EnviarEmailTest, TransientRefusalIsTriedThreeTimes) {
    int escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof a;
    // The port is still zero here, so the system picks a free one and getsockname reads it back.
    // These ASSERTs stand before the thread starts, since returning with a joinable std::thread
    // would end the process.
    ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(escuta, 8), 0);
    getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &tamanho);
    // Atomic because the server thread counts while the test's thread owns the variable.
    std::atomic<int> conexoes{0};
    std::thread servidor([&] {
        for (;;) {
            int c = accept(escuta, nullptr, nullptr);
            // A failing accept is the thread's way out, brought about by the shutdown below.
            if (c < 0) return;
            ++conexoes;
            const char resposta[] = "421 4.3.2 Servico temporariamente indisponivel\r\n";
            (void)!write(c, resposta, sizeof resposta - 1);
            close(c);
        }
    });
    Configurar(false, nullptr);

    Enviar("127.0.0.1", std::to_string(ntohs(a.sin_port)), "x", "corpo", "");

    // The shutdown wakes the accept that is blocked in the thread; closing alone need not do so on
    // Linux, and join would then wait forever. The thread uses `escuta`, `conexoes` and this stack
    // frame, so it must be joined before the test can return.
    shutdown(escuta, SHUT_RDWR);
    close(escuta);
    servidor.join();
    EXPECT_EQ(conexoes.load(), 3);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text,
              "Failed!\r[EEmailRecusado] 421 4.3.2 Servico temporariamente indisponivel");
}

TEST(CorpoEmailTexto, TheTextPartReadsWithoutTags) {
    struct Caso {
        const char* html;
        const char* texto;
    };
    // Breaks count in either letter case, the title's text is dropped with the head, and a tag
    // left open at the end is cut. The entity case shows that a decoded "<1>" stays as text and is
    // not taken for a tag.
    const Caso casos[] = {
        {"Nome: LOJA<br>Bairro: CENTRO<BR/>", "Nome: LOJA\r\nBairro: CENTRO\r\n"},
        {"<html><head><title>ZORV</title></head><body><font size=\"3\">Olá</font></body></html>",
         "Olá"},
        {"<p>A &amp; B &lt;1&gt;</p>", "\r\nA & B <1>\r\n"},
        {"sem tags", "sem tags"},
        {"meia <b", "meia "},
    };
    for (const Caso& c : casos) EXPECT_EQ(CorpoEmailTexto(c.html), c.texto) << c.html;
}

TEST(CorpoEmailHtml, WrapsTextButNotABodyThatHoldsAnHtmlTag) {
    EXPECT_EQ(CorpoEmailHtml("Olá"),
              "<html><head><title>ZORV INFORMÁTICA</title></head><body text=\"#3333FF\" "
              "link=\"#0033FF\" alink=\"#0033FF\" vlink=\"#0033FF\" bgcolor=\"#F6F4FF\"><font "
              "size=\"3\" color=\"#000000\" face=\"Arial\">Olá</font></body></html>");
    // The html tag is recognised in any letter case and anywhere in the body, even after other
    // text, and such a body comes back unchanged.
    for (const char* pronto : {"<html><body>x</body></html>", "<HtMl>x</hTmL>", "a <HTML> b"})
        EXPECT_EQ(CorpoEmailHtml(pronto), pronto);
}

struct Preparo {
    const char* host;
    const char* porta;
    const char* hostEsperado;
    const char* portaEsperada;
};

TEST(PrepararEmail, HostAndPortRules) {
    test::ScratchHome home;
    // The port argument comes first, then the one after the colon, then 587: "smtp.loja.test:587"
    // with "2525" gives 2525. A port in the host is cut to five digits, so 1234567 becomes 12345.
    for (const Preparo& p : {Preparo{"smtp:465", "", "smtp", "465"},
                             Preparo{"smtp.loja.test:587", "2525", "smtp.loja.test", "2525"},
                             Preparo{"smtp.loja.test", "", "smtp.loja.test", "587"},
                             Preparo{"smtp.loja.test:25", "", "smtp.loja.test", "25"},
                             Preparo{"smtp.loja.test:1234567", "", "smtp.loja.test", "12345"}}) {
        TFiscMail m = PrepararEmail(p.host, p.porta, "loja@x.test", "s", "c@x.test", "Arquivos ECF",
                                    "corpo", "", "");
        EXPECT_EQ(m.Host, p.hostEsperado) << p.host;
        EXPECT_EQ(m.Port, p.portaEsperada) << p.host << " " << p.porta;
        EXPECT_TRUE(m.SetSSL);  // RequerConexaoSegura defaults to "S"
        EXPECT_EQ(m.From, "loja@x.test");
        EXPECT_EQ(m.FromName, "loja@x.test");
        EXPECT_EQ(m.Username, "loja@x.test");
        ASSERT_EQ(m.Recipients.size(), 1u);
        EXPECT_EQ(m.Recipients[0].Nome, "c@x.test");
        EXPECT_TRUE(m.IsHTML);
        EXPECT_EQ(m.AltBody, "corpo");  // the text part is plain text
    }
}

// What would change the SMTP commands, the URL or a header is refused before anything is sent,
// with one box and no wait window.
TEST_F(EnviarEmailTest, UnsafeOrInvalidInputGetsOneBoxAndSendsNothing) {
    struct Caso {
        const char *host, *porta, *destinatario, *mensagem;
    };
    // The cases cover a line break in the recipient, an empty recipient, a path in the host, a
    // host that is empty once its port is taken off, a port with a letter, and 70000, which is
    // above the highest port, 65535.
    for (const Caso& c :
         {Caso{"smtp.x.test", "", "a@x.test\r\nRCPT TO:<b@y.test>", "Endereço de email inválido"},
          Caso{"smtp.x.test", "", "", "Endereço de email inválido"},
          Caso{"smtp.x.test/../evil", "", "a@x.test", "Servidor SMTP inválido"},
          Caso{":587", "", "a@x.test", "Servidor SMTP não informado"},
          Caso{"smtp.x.test", "25a", "a@x.test", "Porta do servidor SMTP inválida"},
          Caso{"smtp.x.test", "70000", "a@x.test", "Porta do servidor SMTP inválida"}}) {
        // The services are shared by all the cases, so the boxes are cleared for each one. The
        // wait captions are left alone and must stay empty through the whole loop.
        ui.messages.clear();
        EnviarEmail(ui, TConfiguracao(), c.host, c.porta, "loja@x.test", "s", c.destinatario,
                    "Arquivos ECF", "corpo", "");
        ASSERT_EQ(ui.messages.size(), 1u) << c.host << c.destinatario;
        EXPECT_NE(ui.messages[0].text.find(c.mensagem), std::string::npos) << ui.messages[0].text;
        EXPECT_TRUE(ui.pleaseWaitCaptions.empty());
    }
}

}  // namespace
}  // namespace zorv
