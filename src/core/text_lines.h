// A text cut into its lines, whatever line breaks it uses, or wrapped to a width.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// Lines end at CR LF, LF or CR; a final line break ends the last line (no empty line after it).
std::vector<std::string> QuebrarLinhas(const std::string& texto);

// The text with a line feed inserted wherever a line would pass `colunas` bytes (a printer's
// single-byte text); its own line feeds kept. A width of 0 or less leaves it as it is.
std::string QuebrarEmColunas(const std::string& texto, int colunas);

}  // namespace zorv
