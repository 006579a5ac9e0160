/*
 * Strips spaces, but not tabs, from both ends of a text; an all-blank one becomes empty.
 */
#include "ecf-emulator/params.h"

namespace zorv::emulator {

std::string Trim(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace zorv::emulator
