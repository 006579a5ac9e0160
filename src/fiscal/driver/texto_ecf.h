// Text helpers of the fiscal printer layer: accent stripping, the log's control-character
// names, code-page conversion of texts sent to the printer, and safe message formatting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/delphi_format.h"
#include "core/trim.h"

namespace zorv {

// Accents removed (ã → a, Ç → C, ª → a); every character other than BS, LF, CR and 32..126
// becomes a blank. Works on characters of a UTF-8 text; the result is plain ASCII.
std::string RemoveAcentos(const std::string& texto);

// Control characters named ([STX], [LF] …), 32..126 kept, anything else as [code]. A valid
// UTF-8 text is read by characters (ç → [231]), any other byte string by bytes.
std::string TraduzLinhaLog(const std::string& texto);

// The text in the printer's code page (0: no conversion but accents removed) and back.
std::string CodificaPagina(const std::string& texto, uint16_t pagina);
std::string DecodificaPagina(const std::string& bytes, uint16_t pagina);

// Format() that returns the pattern unchanged when it does not fit the arguments.
std::string FormatOuTexto(const std::string& pattern, const std::vector<FormatArg>& args);

bool IgualSemCase(const std::string& a, const std::string& b);
bool ComecaCom(const std::string& texto, const std::string& prefixo);

}  // namespace zorv
