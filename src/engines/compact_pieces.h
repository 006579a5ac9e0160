// The pieces a compacted copy is built in: "<target>.tmp-XXXXXXXX" beside its target, locked
// (FileLock) by the copy writing it and renamed over the target when complete. A copy killed
// half-way leaves its piece behind; the next backup removes such leftovers.
#pragma once

#include <filesystem>
#include <string>

namespace zorv {

// A fresh piece name for `target`: the target's name, ".tmp-" and eight hex digits.
std::string CompactPieceName(const std::string& target);

// Whether a file name (without its folder) is a piece of a copy of a ".abs" file.
bool IsCompactPieceOfAbs(const std::string& fileName);

// Removes from `folder` the pieces of ".abs" copies that were interrupted: those last
// written before `before` whose lock no running copy holds (with the engine's journal of
// each). Other files are never touched. Returns how many pieces went.
int RemoveInterruptedCompactPieces(const std::string& folder,
                                   std::filesystem::file_time_type before);

}  // namespace zorv
