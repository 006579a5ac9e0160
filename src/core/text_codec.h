// Conversions at the program's edges: UTF-8 inside, single-byte cp1252 (Sintegra files, old
// settings files) and cp850 (the fiscal printer) outside; character-counting helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

bool IsValidUtf8(std::string_view text);

// Characters with no place in the target code page become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp850(std::string_view utf8);
std::string Cp850ToUtf8(std::string_view bytes);

// Any Windows or DOS code page by its number: 850 and 1252 by the tables above, the others
// by the system's converter. A page it does not know raises std::invalid_argument ("Página de
// código não suportada: CP…").
std::string Utf8ToCodePage(std::string_view utf8, uint16_t page);
std::string CodePageToUtf8(std::string_view bytes, uint16_t page);

// Text read from outside: UTF-8 when valid, else taken as cp1252.
std::string DecodeLegacyText(std::string_view bytes);

// Counting and cutting by characters (code points), never by bytes.
size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, size_t chars);
std::string Utf8Mid(std::string_view utf8, size_t firstChar, size_t chars);  // 0-based

// The text without control characters (bytes below 32 and 127), so that a typed or
// imported text cannot move a printer's head, ring its bell or break its lines. Line feeds
// stay when `keepLineFeed` is set (texts whose lines are meant). UTF-8 passes unchanged.
std::string RemoveControlChars(std::string_view text, bool keepLineFeed = false);

// Upper case of letters, Portuguese accented letters included (ã → Ã, ç → Ç).
std::string Utf8Upper(std::string_view utf8);
std::string Utf8Lower(std::string_view utf8);
// Equal but for the case of letters; the text begins with the prefix.
bool IgualSemCase(const std::string& a, const std::string& b);
bool ComecaCom(const std::string& texto, const std::string& prefixo);

// Walking UTF-8 by code points: the code point at `pos` (advancing `pos`), or kInvalidUtf8
// with `pos` moved one byte on when the bytes there are not well-formed UTF-8.
constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;
char32_t NextUtf8CodePoint(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace zorv
