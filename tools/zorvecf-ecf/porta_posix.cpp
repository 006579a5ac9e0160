#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "core/monotonic_clock.h"
#include "fiscal/ecf.h"
#include "zorvecf-ecf/porta.h"

namespace zorv::cli {
namespace {

// "tcp:HOST:PORTA": tries the connection once, so that a printer nobody listens for is told
// as such and not as a port of the wrong kind.
void VerificaTcp(const std::string& porta) {
    const std::string endereco = porta.substr(4);
    const size_t doisPontos = endereco.find(':');
    const std::string host = endereco.substr(0, doisPontos);
    std::string numero = doisPontos == std::string::npos ? "" : endereco.substr(doisPontos + 1);
    if (numero.empty()) numero = "9100";
    if (host.empty())
        throw std::runtime_error("Porta " + porta + " sem o endereço (tcp:HOST:PORTA)");
    const SteadyMonotonicClock relogio;
    std::unique_ptr<TcpSocket> socket = CreateTcpSocket(relogio);
    socket->SetConnectionTimeout(3000);
    try {
        socket->Connect(host, numero);
    } catch (const EFiscDeviceErro& e) {
        if (e.Codigo() == ECONNREFUSED)
            throw std::runtime_error("Conexão recusada em " + host + ":" + numero);
        throw std::runtime_error("Sem conexão com " + host + ":" + numero + ": " + e.what());
    }
    socket->Close();
}

}  // namespace

std::string ResolvePorta(const std::string& porta) {
    if (porta.empty()) throw std::runtime_error("Porta não informada");
    if (porta.size() > 4 &&
        (porta.compare(0, 4, "tcp:") == 0 || porta.compare(0, 4, "TCP:") == 0)) {
        VerificaTcp(porta);
        return porta;
    }
    // COMn and the Windows form \\.\COMn go through [Portas]; /dev/ paths are opened as
    // they are.
    const bool nomeCom = (porta.size() > 3 &&
                          (porta.compare(0, 3, "COM") == 0 || porta.compare(0, 3, "com") == 0)) ||
                         porta.rfind("\\\\.\\", 0) == 0;
    if (nomeCom || porta.rfind("/dev/", 0) == 0) return porta;
    struct stat st {};
    if (::stat(porta.c_str(), &st) != 0)
        throw std::runtime_error("A porta " + porta + " não existe");
    if (S_ISDIR(st.st_mode)) throw std::runtime_error(porta + " é um diretório");
    if (!S_ISCHR(st.st_mode)) throw std::runtime_error(porta + " não é uma porta serial");
    char caminho[PATH_MAX];
    if (!::realpath(porta.c_str(), caminho)) return porta;
    return caminho;
}

}  // namespace zorv::cli
