/*
 * Builds the server's settings from the configuration and turns its address text into host and
 * port. LerServidorBanco stops at an empty address, before reading any other key; otherwise the
 * address is parsed first and the remaining fields are filled in after it. Failures of the address
 * or the password leave as EDatabaseError.
 */
#include "engines/servidor_banco.h"

#include <charconv>

#include "core/paths.h"
#include "core/trim.h"
#include "engines/database_error.h"

namespace zorv {

std::string TServidorBanco::Descricao() const {
    // Only an IPv6 host contains colons; brackets keep them apart from the port, as in
    // "[::1]:5432".
    bool ipv6 = Host.find(':') != std::string::npos;
    return (ipv6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Porta);
}

void LerEnderecoServidor(const std::string& endereco, TServidorBanco& servidor) {
    auto invalido = [&] {
        throw EDatabaseError("Endereço do servidor de banco de dados inválido: \"" + endereco +
                             "\" (use servidor:porta, por exemplo 192.168.0.10:5432)");
    };
    std::string host = endereco, porta;
    if (!host.empty() && host.front() == '[') {
        size_t fecha = host.find(']');
        if (fecha == std::string::npos) invalido();
        // "[::1]:5432" splits into host "::1" and rest ":5432". An empty rest leaves the default
        // port.
        std::string resto = host.substr(fecha + 1);
        host = host.substr(1, fecha - 1);
        if (!resto.empty()) {
            if (resto.front() != ':') invalido();
            porta = resto.substr(1);
        }
    } else if (size_t dois = host.find(':'); dois != std::string::npos) {
        // A second colon means an IPv6 address without brackets, where the port could not be told
        // apart.
        if (host.find(':', dois + 1) != std::string::npos) invalido();
        porta = host.substr(dois + 1);
        host = host.substr(0, dois);
    }
    if (host.empty()) invalido();
    servidor.Host = host;
    servidor.Porta = kPortaPadraoServidor;
    // "host:" leaves the port text empty, which would otherwise pass as no port given. back() is
    // valid here because a non-empty host implies a non-empty address.
    if (endereco.back() == ':') invalido();
    if (!porta.empty()) {
        int numero = 0;
        auto [fim, erro] = std::from_chars(porta.data(), porta.data() + porta.size(), numero);
        // The whole text must be digits within 1 to 65535: "5432x" stops early and "70000" is out
        // of range.
        if (erro != std::errc() || fim != porta.data() + porta.size() || numero < 1 ||
            numero > 65535)
            invalido();
        servidor.Porta = numero;
    }
}

std::optional<TServidorBanco> LerServidorBanco(const TConfiguracao& ini) {
    std::string endereco = Trim(ini.Ler(chaves::kBancoServidor));
    if (endereco.empty()) return std::nullopt;
    TServidorBanco servidor;
    LerEnderecoServidor(endereco, servidor);
    std::string nome = Trim(ini.Ler(chaves::kBancoNome));
    // An empty key keeps the default database name.
    if (!nome.empty()) servidor.Nome = nome;
    servidor.Usuario = Trim(ini.Ler(chaves::kBancoUsuario));
    std::string ca = Trim(ini.Ler(chaves::kBancoArquivoCA));
    if (!ca.empty()) servidor.ArquivoCA = ResolveProgramFile(ca);
    try {
        servidor.Senha = ini.LerSenha(chaves::kBancoSenha);
    } catch (const std::exception& e) {
        throw EDatabaseError(e.what());  // already names the key, the section and the file
    }
    return servidor;
}

}  // namespace zorv
