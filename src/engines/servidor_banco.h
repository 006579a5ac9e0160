// The shared database server of several tills, as section [Banco] of ZorvECF.ini names it:
// `Servidor` (host:port; none means the encrypted file), `Nome` (the database), `Usuario`,
// `Senha` (stored protected) and `ArquivoCA` (the certificate of the authority that signed
// the server's, when not the user's default). The connection always asks for TLS with the
// server's name checked against its certificate.
#pragma once

#include <optional>
#include <string>

#include "configuracao/configuracao.h"

namespace zorv {

constexpr int kPortaPadraoServidor = 5432;
constexpr char kNomePadraoBancoServidor[] = "zorvecf";

struct TServidorBanco {
    std::string Host;
    int Porta = kPortaPadraoServidor;
    std::string Nome = kNomePadraoBancoServidor;
    std::string Usuario;
    std::string Senha;
    std::string ArquivoCA;  // "" for the user's default root certificates

    // "host:porta", as the messages name the server.
    std::string Descricao() const;
    bool operator==(const TServidorBanco&) const = default;
};

// The server named by the settings file, or nothing when [Banco] Servidor is empty. A
// malformed address or a protected password that cannot be opened raises EDatabaseError.
std::optional<TServidorBanco> LerServidorBanco(const TConfiguracao& ini);

// "host", "host:porta" or "[endereço IPv6]:porta" into the host and port.
void LerEnderecoServidor(const std::string& endereco, TServidorBanco& servidor);

}  // namespace zorv
