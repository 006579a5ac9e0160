// The statements' UPPER and LIKE, replaced on every connection by versions that know the
// Portuguese letters (ã, ç, é …): the engine's own ones fold ASCII letters only. Also
// DOBRA(x), the name search's folding (upper case without accents, core/accents.h), which
// the name index's triggers call.
#pragma once

#include "engines/sqlcipher.h"

#include <string_view>

namespace zorv {

// Raises EDatabaseError with the engine's message when the engine refuses one of them.
void RegisterTextFunctions(sqlite3* db);

// LIKE over two texts already in the same case: "%" any run of characters, "_" exactly one
// character (not one byte); `escape` (0 for none) makes the next pattern character literal.
bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape = 0);

}  // namespace zorv
