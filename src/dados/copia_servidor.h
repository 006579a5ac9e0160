// The backup copy of the server's database: pg_dump in its custom format (restored with
// pg_restore) written into the backup file, with progress by table. The connection goes to
// pg_dump through its environment, never its command line, and no shell runs it.
#pragma once

#include <functional>
#include <string>

#include "engines/servidor_banco.h"

namespace zorv {

// Progress in percent (0–100); clearing `continuar` stops the copy, which then fails.
using ProgressoCopia = std::function<void(int percentual, bool& continuar)>;

// Writes the copy under a temporary name beside `destino`, renamed over it only when
// complete: a failure leaves no partial file and an older file of that name untouched.
// Raises EDatabaseError with pg_dump's own words.
void CopiarBancoServidor(const TServidorBanco& servidor, const std::string& destino,
                         const ProgressoCopia& progresso);

}  // namespace zorv
