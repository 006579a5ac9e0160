// The accent and punctuation stripper applied to item descriptions before they go to the
// fiscal printer. A pure function.
#pragma once

#include <string>

namespace zorv {

std::string TirarCaracteresEspeciais(const std::string& text, bool replaceWithSpace);

}  // namespace zorv
