// A real SMTP server for the e-mail tests: tests/email/smtp_server.py under the system's
// Python (with python3-aiosmtpd), on a free loopback port, with a throw-away certificate made
// by `openssl req`. Started by the constructor, stopped by the destructor.
#pragma once

#include <sys/types.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace zorv::test {

class ServidorSmtp {
  public:
    enum class Modo { StartTLS, TLS, Plain };

    static constexpr char kUsuario[] = "loja@zorv.test";
    static constexpr char kSenha[] = "s3nh@-correta";

    explicit ServidorSmtp(Modo modo);
    ~ServidorSmtp();
    ServidorSmtp(const ServidorSmtp&) = delete;
    ServidorSmtp& operator=(const ServidorSmtp&) = delete;

    int Porta() const { return porta_; }
    std::string PortaTexto() const { return std::to_string(porta_); }
    // The server's certificate (PEM), which signs itself: the CA file that makes it trusted.
    std::string Certificado() const { return dir_.File("cert.pem"); }

    // The messages received, in order, as the server decoded them (see smtp_server.py).
    std::vector<nlohmann::json> Recebidas() const;
    // The bytes of an attachment of the n-th message (from 1).
    std::string Anexo(int n, const std::string& nome) const;

  private:
    ScratchDir dir_;
    pid_t pid_ = -1;
    int entrada_ = -1;  // the server's stdin: closing it stops the server
    int porta_ = 0;
};

// A loopback port on which nobody listens.
int PortaFechada();

}  // namespace zorv::test
