// A text cut into its lines, whatever line breaks it uses.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// Lines end at CR LF, LF or CR; a final line break ends the last line (no empty line after it).
std::vector<std::string> QuebrarLinhas(const std::string& texto);

}  // namespace zorv
