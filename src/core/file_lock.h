// An exclusive lock between processes, held on a small lock file for as long as the object
// lives: the settings file's read-modify-write and the first creation of the database take
// it, so two copies of the program never interleave them. A process that dies releases its
// lock. One implementation per platform (file_lock_posix.cpp here).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/monotonic_clock.h"

namespace zorv {

class FileLock {
  public:
    // How long a lock taken by another process is waited for before giving up.
    static constexpr std::chrono::milliseconds kEsperaPadrao{20000};

    // Takes the lock of `path`, creating the file (and its folder) when missing, and waits
    // while another process holds it, up to `espera` on `relogio` (the machine's steady clock
    // when not given). Raises std::runtime_error naming the file when it cannot be opened or
    // the wait ends.
    explicit FileLock(const std::string& path, std::chrono::milliseconds espera = kEsperaPadrao);
    FileLock(const std::string& path, std::chrono::milliseconds espera,
             const MonotonicClock& relogio);

    // The lock of an existing file without waiting: nullptr when another process (or
    // another object of this one) holds it, or when the file cannot be opened.
    static std::unique_ptr<FileLock> TryLock(const std::string& path);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The lock file that guards `file`: the same name followed by ".lock", in the same folder.
std::string LockFileFor(const std::string& file);

}  // namespace zorv
