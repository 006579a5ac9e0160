// The state file: the whole fiscal memory as JSON, written atomically (a temporary file
// renamed over the old one) so a crash leaves either the old or the new memory, never half.
#pragma once

#include <string>

#include "ecf-emulator/fiscal_state.h"

namespace zorv::emulator {

std::string StateToJson(const FiscalState& state);
// Throws std::runtime_error with a Portuguese message on a file that is not a state file.
FiscalState StateFromJson(const std::string& text);

// Reads `path`; a missing file gives `fresh`.
FiscalState LoadState(const std::string& path, const FiscalState& fresh);
void SaveStateAtomically(const std::string& path, const FiscalState& state);

}  // namespace zorv::emulator
