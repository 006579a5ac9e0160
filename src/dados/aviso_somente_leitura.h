// The start-up warning about places the program must write but cannot: the program's folder
// and, on the file engine, the database file and its folder. Said once, before the first sale,
// instead of the engine's complaint at the first write. Used by the application's first show.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// The places of the list that cannot be written, in order, each named once: a folder that
// cannot be written, or the database file itself when its folder can. `arquivoBanco` is ""
// when the data lives on a server.
std::vector<std::string> LugaresSemGravacao(const std::string& pastaPrograma,
                                            const std::string& arquivoBanco);

// The warning naming those places; "" when everything can be written.
std::string AvisoSomenteLeitura(const std::string& pastaPrograma, const std::string& arquivoBanco);

}  // namespace zorv
