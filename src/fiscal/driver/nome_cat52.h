// The name of a day's CAT 52 file: make code, the end of the printer's serial number and the
// day written in base-36 digits. Used by the driver base, the Bematech library layer and the
// tree's own maker's library, so the three always agree.
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv {

// Make code padded with "1" (or cut) to 3 characters + the last 5 characters of the trimmed
// serial number, zero-padded + "." + day, month and two-digit year, one digit each, where
// 10..35 are "A".."Z" and anything above is "Z". BE, …45678, 14/12/2026 → BE145678.ECQ.
std::string NomeArquivoCAT52(const std::string& CodigoMarca, const std::string& NumSerie,
                             TDateTime Dia);

}  // namespace zorv
