/*
 * Polls with zero timeout; a closed or failed socket also counts as readable.
 */
#include <poll.h>

#include "engines/socket_pronto.h"

namespace zorv {

bool SocketTemDadosParaLer(int socket) {
    if (socket < 0) return false;
    pollfd leitura{socket, POLLIN, 0};
    return poll(&leitura, 1, 0) > 0;
}

}  // namespace zorv
