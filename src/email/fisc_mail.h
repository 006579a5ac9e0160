// The program's SMTP client: one message, an HTML body with its plain alternative and the
// attached files, sent through libcurl with TLS. Filled and sent by EnviarEmail; its
// properties keep the names the e-mail documentation gives them.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zorv {

class MonotonicClock;

// A sending that failed: the kind of failure (a short name, such as "EEmailLogin") and the
// server's reply or libcurl's description of what went wrong.
class EEmailErro : public std::runtime_error {
  public:
    EEmailErro(std::string tipo, const std::string& mensagem)
        : std::runtime_error(mensagem), tipo_(std::move(tipo)) {}
    const std::string& Tipo() const { return tipo_; }

  private:
    std::string tipo_;
};

struct TDestinatario {
    std::string Endereco;
    std::string Nome;  // display name; may be empty
};

class TFiscMail {
  public:
    std::string Host;
    std::string Port = "25";
    std::string Username;  // no login when empty
    std::string Password;
    // Secure connection: implicit TLS on PortaTLSImplicito, STARTTLS required on any other
    // port. Off: plain SMTP.
    bool SetSSL = false;
    std::string PortaTLSImplicito = "465";
    std::string From;
    std::string FromName;
    std::string Subject;
    bool IsHTML = false;
    std::string Body;     // the HTML body when IsHTML, else the text
    std::string AltBody;  // the plain alternative of an HTML body
    std::vector<TDestinatario> Recipients;
    std::vector<std::string> Attachments;  // file paths; sent under their file names
    // A PEM file of certificate authorities trusted besides the system's; "" for none.
    std::string CertificadoCA;

    // Delivery attempts for failures that may pass (no connection, time-out, a 4xx reply);
    // a refused login, a certificate or a 5xx reply ends at once. All attempts share one
    // deadline, and each connection has its own shorter one.
    int Tentativas = 3;
    std::chrono::milliseconds TempoConexao{15000};
    std::chrono::milliseconds TempoTotal{120000};
    // The clock of those deadlines; none: the machine's steady clock.
    const MonotonicClock* Relogio = nullptr;

    // Raises std::invalid_argument, in Portuguese, for what cannot make a message: a server
    // name or port that is not one, an address that is not one, no recipient, an attachment or
    // CA file that cannot be read. Nothing is sent.
    void Verificar() const;

    // Verificar, then the sending; EEmailErro when it fails. The password is never written
    // anywhere: libcurl's trace is read only for the server's replies.
    void Send() const;
};

}  // namespace zorv
