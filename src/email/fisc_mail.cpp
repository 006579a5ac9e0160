/*
 * Delivers one message over SMTP with libcurl. Send checks the message, fixes a deadline and
 * repeats Envio::Tentar until the message is delivered, a lasting failure occurs, or the attempts
 * or the time run out. Each attempt builds its own handle, lists and MIME tree, while a trace
 * callback records the server's refusal; Descrever combines that refusal with the libcurl result
 * into the failure that Send retries or throws as EEmailErro. Errors in preparing an attempt leave
 * as other exceptions and are not retried.
 */
#include "email/fisc_mail.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "core/monotonic_clock.h"
#include "email/cabecalho_email.h"

namespace zorv {
namespace {

// How a libcurl result is named in the failure box, and whether another attempt may help.
struct TipoFalha {
    CURLcode codigo;
    const char* tipo;
    bool passageira;
};

// A result that is not listed is named "EEmailErro" and is not retried. When the server's refusal
// was recorded, Descrever replaces the retry column, and also the name unless the login was
// denied.
constexpr TipoFalha kFalhas[] = {
    {CURLE_COULDNT_RESOLVE_HOST, "EEmailServidorDesconhecido", true},
    {CURLE_COULDNT_CONNECT, "EEmailConexao", true},
    {CURLE_GOT_NOTHING, "EEmailConexao", true},
    {CURLE_SEND_ERROR, "EEmailConexao", true},
    {CURLE_RECV_ERROR, "EEmailConexao", true},
    {CURLE_OPERATION_TIMEDOUT, "EEmailTempoEsgotado", true},
    {CURLE_LOGIN_DENIED, "EEmailLogin", false},
    {CURLE_PEER_FAILED_VERIFICATION, "EEmailCertificado", false},
    {CURLE_SSL_CACERT_BADFILE, "EEmailCertificado", false},
    {CURLE_SSL_CONNECT_ERROR, "EEmailTLS", false},
    {CURLE_USE_SSL_FAILED, "EEmailTLS", false},
    {CURLE_READ_ERROR, "EEmailAnexo", false},
};

struct Falha {
    std::string tipo;
    std::string mensagem;
    bool passageira = false;
};

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;
using Lista = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Appends a line, keeping the list owned throughout. On failure the throw comes before release, so
// lista still frees the old lines. On success libcurl returns the head of the list, which is the
// old pointer unless the list was empty; reset without the release would free the very list it is
// given.
void Acrescentar(Lista& lista, const std::string& linha) {
    curl_slist* nova = curl_slist_append(lista.get(), linha.c_str());
    if (!nova) throw std::bad_alloc();
    lista.release();
    lista.reset(nova);
}

// The server's last reply when it is a refusal (4xx or 5xx), from libcurl's trace. Only the
// incoming lines are looked at: the outgoing ones carry the login.
struct Respostas {
    // Empty when no reply has come yet or the latest one was not a refusal.
    std::string recusa;
};

// libcurl hands over a buffer with a length and no terminating NUL, which may hold several lines.
// The return value must be 0.
int AoRastrear(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* contexto) {
    if (tipo != CURLINFO_HEADER_IN) return 0;
    auto* respostas = static_cast<Respostas*>(contexto);
    std::string_view texto(dados, tamanho);
    while (!texto.empty()) {
        size_t fim = texto.find('\n');
        std::string_view linha = texto.substr(0, fim);
        // Advances before the line is examined, so that the continue below cannot repeat the same
        // line.
        texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n'))
            linha.remove_suffix(1);
        if (linha.size() < 3 || !std::isdigit(static_cast<unsigned char>(linha[0]))) continue;
        // The first digit is the class of the reply: "550 ..." is kept and a later "250 ..."
        // clears it, so a refused command that libcurl got past does not colour a later failure.
        // Of a refusal in several lines the last one remains.
        if (linha[0] >= '4')
            respostas->recusa = std::string(linha);
        else
            respostas->recusa.clear();
    }
    return 0;
}

// Adds the extra authorities to the ones libcurl loaded from the system.
CURLcode AoPrepararTLS(CURL*, void* contextoSSL, void* arquivo) {
    auto* ctx = static_cast<SSL_CTX*>(contextoSSL);
    // The pointer given as CURLOPT_SSL_CTX_DATA, that is, the message's CertificadoCA. Any result
    // but CURLE_OK stops the connection, and CURLE_SSL_CACERT_BADFILE is reported as
    // "EEmailCertificado" without a retry.
    const auto* nome = static_cast<const std::string*>(arquivo);
    return SSL_CTX_load_verify_locations(ctx, nome->c_str(), nullptr) == 1
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

bool SoDigitos(const std::string& texto) {
    if (texto.empty()) return false;
    for (unsigned char c : texto)
        if (!std::isdigit(c)) return false;
    return true;
}

// Accepts just letters, digits, '.', '-' and '_', since the name is pasted into the URL: a ':',
// '/' or '@' would change how the URL is split. IPv6 literals are therefore refused.
bool NomeDeServidor(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    return true;
}

void VerificarLegivel(const std::string& arquivo, const std::string& oQue) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) throw std::invalid_argument("Não foi possível ler " + oQue + " " + arquivo + ".");
}

// Lets the option calls be written one after another without a check on each. A lack of memory
// keeps its own exception type; other failures carry libcurl's description.
void VerificarOk(CURLcode codigo) {
    if (codigo == CURLE_OUT_OF_MEMORY) throw std::bad_alloc();
    if (codigo != CURLE_OK)
        throw std::runtime_error(std::string("Falha ao preparar o email: ") +
                                 curl_easy_strerror(codigo));
}

void IniciarCurl() {
    // The static runs the global initialisation once, even with several threads arriving together.
    // Its result is kept, so after a failure each later sending fails here too.
    static const CURLcode iniciado = curl_global_init(CURL_GLOBAL_DEFAULT);
    VerificarOk(iniciado);
}

// The delivery attempts of one message, held by reference: the message must outlive this object.
class Envio {
  public:
    explicit Envio(const TFiscMail& m) : m_(m) {}

    // One connection and delivery within `restante`; the failure, if any.
    std::optional<Falha> Tentar(std::chrono::milliseconds restante) {
        Curl curl(curl_easy_init(), &curl_easy_cleanup);
        if (!curl) throw std::bad_alloc();
        CURL* c = curl.get();
        Mime mime(curl_mime_init(c), &curl_mime_free);
        Lista cabecalhos(nullptr, &curl_slist_free_all);
        Lista destinatarios(nullptr, &curl_slist_free_all);
        Respostas respostas;
        char erro[CURL_ERROR_SIZE] = "";

        const bool implicito = m_.SetSSL && m_.Port == m_.PortaTLSImplicito;
        const std::string url = (implicito ? "smtps://" : "smtp://") + m_.Host + ":" + m_.Port;
        VerificarOk(curl_easy_setopt(c, CURLOPT_URL, url.c_str()));
        VerificarOk(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
        VerificarOk(curl_easy_setopt(
            c, CURLOPT_USE_SSL,
            m_.SetSSL ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_NONE)));
        VerificarOk(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
        // The value 2 requires the certificate to carry the name of the host connected to.
        VerificarOk(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!m_.CertificadoCA.empty()) {
            VerificarOk(curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &AoPrepararTLS));
            VerificarOk(curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &m_.CertificadoCA));
            // A store shared with later connections would keep the extra authorities.
            VerificarOk(curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L));
        }
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // threads.
        VerificarOk(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
        // Connecting may take TempoConexao at most, and less when the shared deadline is nearer:
        // with 4 s left, the limit is 4 s and not the default 15.
        VerificarOk(
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(std::min(restante, m_.TempoConexao).count())));
        VerificarOk(curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(restante.count())));
        VerificarOk(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro));
        VerificarOk(curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &AoRastrear));
        VerificarOk(curl_easy_setopt(c, CURLOPT_DEBUGDATA, &respostas));
        // Without verbose mode libcurl does not call the trace function, and respostas would stay
        // empty.
        VerificarOk(curl_easy_setopt(c, CURLOPT_VERBOSE, 1L));
        if (!m_.Username.empty()) {
            VerificarOk(curl_easy_setopt(c, CURLOPT_USERNAME, m_.Username.c_str()));
            VerificarOk(curl_easy_setopt(c, CURLOPT_PASSWORD, m_.Password.c_str()));
        }

        const std::string remetente = "<" + m_.From + ">";
        VerificarOk(curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.c_str()));
        std::string para;
        // Each recipient is written twice: the bare address for the envelope, which decides who
        // receives the message, and the address with its name for the single To line, separated by
        // commas.
        for (const TDestinatario& d : m_.Recipients) {
            Acrescentar(destinatarios, "<" + d.Endereco + ">");
            para += (para.empty() ? "" : ", ") + EnderecoComNome(d.Nome, d.Endereco);
        }
        VerificarOk(curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get()));

        Acrescentar(cabecalhos, "Date: " + DataCabecalho(std::chrono::system_clock::now()));
        Acrescentar(cabecalhos, "From: " + EnderecoComNome(m_.FromName, m_.From));
        Acrescentar(cabecalhos, "To: " + para);
        Acrescentar(cabecalhos, "Subject: " + TextoCabecalho(m_.Subject));
        // With a MIME body, libcurl writes these lines as the headers of the message itself. It
        // keeps the pointer and not a copy, so the list must live through the transfer.
        VerificarOk(curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get()));

        MontarCorpo(c, mime.get());
        VerificarOk(curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get()));

        const CURLcode resultado = curl_easy_perform(c);
        if (resultado == CURLE_OK) return std::nullopt;
        return Descrever(resultado, respostas, erro);
    }

  private:
    void Texto(curl_mime* mime, const std::string& texto, const char* tipo) {
        curl_mimepart* parte = curl_mime_addpart(mime);
        if (!parte) throw std::bad_alloc();
        VerificarOk(curl_mime_data(parte, texto.data(), texto.size()));
        VerificarOk(curl_mime_type(parte, tipo));
        // Keeps lines within the mail limit whatever the body holds.
        VerificarOk(curl_mime_encoder(parte, "quoted-printable"));
    }

    // multipart/mixed: the text (plain and HTML alternatives when IsHTML), then the files.
    void MontarCorpo(CURL* c, curl_mime* mime) {
        if (m_.IsHTML) {
            // Until curl_mime_subparts succeeds the alternatives belong to this method, which must
            // free them before throwing.
            curl_mime* alternativas = curl_mime_init(c);
            if (!alternativas) throw std::bad_alloc();
            curl_mimepart* parte = curl_mime_addpart(mime);
            if (!parte || curl_mime_subparts(parte, alternativas) != CURLE_OK) {
                curl_mime_free(alternativas);
                throw std::bad_alloc();
            }
            // The part owns the alternatives from here on.
            VerificarOk(curl_mime_type(parte, "multipart/alternative"));
            // The order matters: in multipart/alternative the later part is the preferred one, so
            // the HTML has to follow the plain text.
            Texto(alternativas, m_.AltBody, "text/plain; charset=UTF-8");
            Texto(alternativas, m_.Body, "text/html; charset=UTF-8");
        } else {
            Texto(mime, m_.Body, "text/plain; charset=UTF-8");
        }
        for (const std::string& arquivo : m_.Attachments) {
            curl_mimepart* parte = curl_mime_addpart(mime);
            if (!parte) throw std::bad_alloc();
            VerificarOk(curl_mime_filedata(parte, arquivo.c_str()));  // named after the file
            VerificarOk(curl_mime_type(parte, "application/octet-stream"));
            VerificarOk(curl_mime_encoder(parte, "base64"));
        }
    }

    // Names the failure from the table first, then lets a recorded refusal override it. "451 ..."
    // gives "EEmailRecusado" with a retry, "550 ..." the same name without one. A denied login
    // keeps "EEmailLogin", yet it too is retried when the reply was a 4xx.
    static Falha Descrever(CURLcode resultado, const Respostas& respostas, const char* erro) {
        Falha f{"EEmailErro", "", false};
        for (const TipoFalha& t : kFalhas)
            if (t.codigo == resultado) f = {t.tipo, "", t.passageira};
        if (!respostas.recusa.empty()) {
            // The server's own words; a 4xx reply says that a later attempt may pass.
            if (resultado != CURLE_LOGIN_DENIED) f.tipo = "EEmailRecusado";
            f.passageira = respostas.recusa[0] == '4';
            f.mensagem = respostas.recusa;
        } else {
            // The error buffer may stay empty, in which case the general text for the result code
            // is used.
            f.mensagem = *erro ? erro : curl_easy_strerror(resultado);
        }
        return f;
    }

    const TFiscMail& m_;
};

}  // namespace

void TFiscMail::Verificar() const {
    if (Host.empty()) throw std::invalid_argument("Servidor SMTP não informado.");
    if (!NomeDeServidor(Host))
        throw std::invalid_argument("Servidor SMTP inválido: \"" + Host + "\".");
    // The tests before stoi guarantee one to five digits, so the conversion can neither throw nor
    // overflow. "0" and "70000" fail on the range.
    if (!SoDigitos(Port) || Port.size() > 5 || std::stoi(Port) < 1 || std::stoi(Port) > 65535)
        throw std::invalid_argument("Porta do servidor SMTP inválida: \"" + Port + "\".");
    VerificarEnderecoEmail(From);
    if (Recipients.empty()) throw std::invalid_argument("Nenhum destinatário informado.");
    for (const TDestinatario& d : Recipients) VerificarEnderecoEmail(d.Endereco);
    for (const std::string& arquivo : Attachments) VerificarLegivel(arquivo, "o anexo");
    if (!CertificadoCA.empty())
        VerificarLegivel(CertificadoCA, "o arquivo de autoridades certificadoras");
}

void TFiscMail::Send() const {
    // Repeated here even after PrepararEmail, because the fields are public and may have changed
    // since.
    Verificar();
    IniciarCurl();
    static const SteadyMonotonicClock kRelogioMaquina;
    const MonotonicClock& relogio = Relogio ? *Relogio : kRelogioMaquina;
    // Set once, before the loop, so that retries share what is left: after a first attempt of 15
    // s, the second has 105 of the default 120.
    const MonoTime prazo = relogio.Now() + TempoTotal;
    Envio envio(*this);
    for (int tentativa = 1;; ++tentativa) {
        const auto restante =
            std::chrono::duration_cast<std::chrono::milliseconds>(prazo - relogio.Now());
        // Never 0 or less, because libcurl takes a time-out of 0 as no limit. The remainder can
        // get there if the deadline passes between the test below and the next round.
        std::optional<Falha> falha = envio.Tentar(std::max(restante, std::chrono::milliseconds(1)));
        if (!falha) return;
        // The test comes after the attempt, so even Tentativas = 0 tries once. Retries follow at
        // once, with no pause.
        if (!falha->passageira || tentativa >= Tentativas || relogio.Now() >= prazo)
            throw EEmailErro(falha->tipo, falha->mensagem);
    }
}

}  // namespace zorv
