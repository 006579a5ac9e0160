/*
 * Shifts letters between the two ASCII ranges byte by byte; the bytes of accented UTF-8
 * characters, all above 127, pass unchanged.
 */
#include "core/ascii_case.h"

namespace zorv {

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace zorv
