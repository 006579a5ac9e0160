// Why a connection to the database server failed, in the operator's words: the client
// library explains itself in English, so its known causes are told in Portuguese and its own
// text follows as the detail for whoever looks after the server.
#pragma once

#include <string>

namespace zorv {

// "<cause in Portuguese>" + " (detalhe: <the library's text on one line>)"; a text with no
// known cause is given as it stands.
std::string MotivoConexaoServidor(const std::string& textoBiblioteca);

}  // namespace zorv
