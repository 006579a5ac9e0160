// Whole-file reads and all-or-nothing replacement of small files (the settings file). One
// implementation per platform (atomic_file_posix.cpp here).
#pragma once

#include <cstddef>
#include <string>

namespace zorv {

enum class ReadResult { Ok, Missing, Unreadable, TooLarge };

// Reads the whole file into `content`; anything but Ok leaves `content` empty. When given,
// `error` receives the system's error number of a Missing or Unreadable file (0 otherwise).
ReadResult ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes,
                         int* error = nullptr);

// Writes `content` to a temporary file beside `path` and renames it over `path`, so a
// reader sees the old file or the new one, never a half-written one. The folder is created
// when missing; an existing file keeps its permissions. Raises std::runtime_error.
// `ownerOnly` makes the file readable and writable by its owner alone (a private key) from
// the moment it is written, whatever it was before.
void ReplaceFileAtomically(const std::string& path, const std::string& content,
                           bool ownerOnly = false);

}  // namespace zorv
