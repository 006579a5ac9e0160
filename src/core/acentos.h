// The program's accent table: the plain letter of an accented Latin letter. Used by the
// stripper of item descriptions and by the accent removal of texts sent to the printer.
#pragma once

namespace zorv {

// ã → a, Ç → C, Ñ → N, ß → s, ª → a, º → o, Ÿ → Y; 0 for any character without one.
char LetraSemAcento(char32_t letra);

}  // namespace zorv
