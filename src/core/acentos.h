// The program's accent table: the plain letter of an accented Latin letter. Used by the
// stripper of item descriptions and by the accent removal of texts sent to the printer.
#pragma once

#include <string>

namespace zorv {

// ã → a, Ç → C, Ñ → N, ß → s, ª → a, º → o, Ÿ → Y; 0 for any character without one.
char LetraSemAcento(char32_t letra);

// Accents removed (ã → a, Ç → C, ª → a); every character other than BS, LF, CR and 32..126
// becomes a blank. Works on characters of a UTF-8 text; the result is plain ASCII. The accent
// removal of texts for a printer without a code page.
std::string RemoveAcentos(const std::string& texto);

}  // namespace zorv
