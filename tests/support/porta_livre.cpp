/*
 * Binds a socket to port 0 on the loopback address, reads back the port the system chose and
 * closes the socket, so another process may take the port before the caller does.
 */
#include "support/porta_livre.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zorv::test {

// The system's choice for port 0, released at once.
int PortaLivreLocal() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    // getsockname overwrites endereco, whose port was 0 until then, with the chosen one.
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        if (s >= 0) close(s);
        throw std::runtime_error("Nenhuma porta livre no endereço local");
    }
    close(s);
    return ntohs(endereco.sin_port);
}

}  // namespace zorv::test
