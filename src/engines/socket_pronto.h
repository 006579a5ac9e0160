// Whether a connection's socket has something to read right now, without waiting. Used by
// the server engine to notice a connection the server closed while it sat idle.
#pragma once

namespace zorv {

bool SocketTemDadosParaLer(int socket);

}  // namespace zorv
