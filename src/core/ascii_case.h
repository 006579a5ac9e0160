// Case of the ASCII letters only, whatever the locale: for keys, prefixes and words of
// protocols and settings. Texts with accents use Utf8Upper (core/text_codec.h).
#pragma once

#include <string>

namespace zorv {

std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);

}  // namespace zorv
