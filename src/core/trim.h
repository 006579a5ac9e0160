// Cutting blanks from the ends of a text, the one Trim of the program. By default the blanks
// are the space and every control byte (0 to 32); a caller that keeps some of those as data
// (a tab inside a settings value, a NUL in a printer reply) names the blanks it cuts.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// The bytes 0 to 32: the default blanks.
inline constexpr std::string_view kBrancos{
    "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f ",
    33};
// The blanks of C's isspace: space, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr std::string_view kEspacosC{" \t\n\v\f\r"};

// The part of `texto` without the blanks at either end (a view into `texto`).
std::string_view TrimView(std::string_view texto, std::string_view brancos = kBrancos);

std::string Trim(std::string_view texto, std::string_view brancos = kBrancos);
std::string TrimDireita(std::string_view texto, std::string_view brancos = kBrancos);

}  // namespace zorv
