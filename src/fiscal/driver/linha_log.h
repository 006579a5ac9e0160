// The printer's bytes as a line of the driver's log: control characters named ([STX],
// [LF] …), 32..126 kept, anything else as [code].
#pragma once

#include <string>

namespace zorv {

// A valid UTF-8 text is read by characters (ç → [231]), any other byte string by bytes.
std::string TraduzLinhaLog(const std::string& texto);

}  // namespace zorv
