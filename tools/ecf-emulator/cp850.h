// Code page 850, the printer's own character set: what arrives in a frame is cp850, what the
// paper file and the state file hold is UTF-8. Kept here so the printer side owns its table.
#pragma once

#include <string>
#include <string_view>

namespace zorv::emulator {

std::string Cp850ToUtf8(std::string_view bytes);
// Characters with no cp850 code become '?'.
std::string Utf8ToCp850(std::string_view utf8);

}  // namespace zorv::emulator
