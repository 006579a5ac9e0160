// The program's accent table: the plain letter of an accented Latin letter. Used by the
// stripper of item descriptions, by the accent removal of texts sent to the printer and by
// the folding of product names that the name search compares.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv {

// ã → a, Ç → C, Ñ → N, ß → s, ª → a, º → o, Ÿ → Y; 0 for any character without one.
char LetraSemAcento(char32_t letra);

// Accents removed (ã → a, Ç → C, ª → a); every character other than BS, LF, CR and 32..126
// becomes a blank. Works on characters of a UTF-8 text; the result is plain ASCII. The accent
// removal of texts for a printer without a code page.
std::string RemoveAcentos(const std::string& texto);

// Upper case without accents (açúcar → ACUCAR, ç → C, ª → A): the form in which the name
// search compares a typed text with the names, so that either may carry accents or not.
// The letters of the accent table become their plain capitals and any other character its
// capital (digits, punctuation, "%" and "_" stay); a byte that starts no well-formed
// character is kept. `saida` is replaced (reused between calls).
void DobrarParaPesquisa(std::string_view texto, std::string& saida);
std::string DobrarParaPesquisa(std::string_view texto);

// The letters of the accent table (UTF-8) with their plain letter: the folding written for
// the engines' own statements, as these replacements followed by the engine's upper().
std::vector<std::pair<std::string, char>> LetrasDobradas();

}  // namespace zorv
