/*
 * Names the temporary pieces of compacted copies and clears away those left by interrupted ones.
 * The name written by CompactPieceName must stay in the form that IsCompactPieceOfAbs recognises,
 * or leftovers would no longer be found. The cleaning checks type, name, age and lock, in that
 * order, before it deletes a piece.
 */
#include "engines/compact_pieces.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string_view>

#include "core/file_lock.h"

namespace zorv {
namespace {

constexpr std::string_view kPieceMark = ".tmp-";
constexpr size_t kPieceDigits = 8;

bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string CompactPieceName(const std::string& target) {
    std::random_device random;
    char suffix[16];
    // Padded with zeros to kPieceDigits: 0x2a becomes "0000002a".
    std::snprintf(suffix, sizeof suffix, "%08x", random());
    return target + std::string(kPieceMark) + suffix;
}

bool IsCompactPieceOfAbs(const std::string& fileName) {
    constexpr std::string_view kTarget = ".abs";
    // 4 + 5 + 8 = 17 characters, so "a.abs.tmp-0123abcd", with 18, is the shortest form accepted.
    const size_t tail = kTarget.size() + kPieceMark.size() + kPieceDigits;
    if (fileName.size() <= tail) return false;  // the target needs a name before ".abs"
    std::string_view name = fileName;
    std::string_view end = name.substr(name.size() - tail);
    return end.substr(0, kTarget.size()) == kTarget &&
           end.substr(kTarget.size(), kPieceMark.size()) == kPieceMark &&
           IsLowerHex(end.substr(kTarget.size() + kPieceMark.size()));
}

int RemoveInterruptedCompactPieces(const std::string& folder,
                                   std::filesystem::file_time_type before) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened gives an empty iteration and a result of 0.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
        if (!IsCompactPieceOfAbs(entry.path().filename().string())) continue;
        fs::file_time_type written = entry.last_write_time(entryError);
        if (entryError || written >= before) continue;  // may belong to a copy started meanwhile
        // A running copy holds the lock of its piece for as long as it writes it.
        std::unique_ptr<FileLock> lock = FileLock::TryLock(entry.path().string());
        if (!lock) continue;
        // The lock is held until the end of this round, past both removals. The journal does not
        // count in the result.
        if (fs::remove(entry.path(), entryError)) ++removed;
        fs::remove(entry.path().string() + "-journal", entryError);
    }
    return removed;
}

}  // namespace zorv
