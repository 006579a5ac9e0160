#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/monotonic_clock.h"
#include "core/system_error_text.h"

namespace zorv {
namespace {

// How often a lock held by another process is tried again while waiting for it.
constexpr std::chrono::milliseconds kIntervaloTentativas{5};

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("Não foi possível bloquear o arquivo " + path + ": " + reason);
}

// flock() locks belong to one open file, so two objects of one process exclude each other
// as two processes do; the descriptor is closed on exec so a child never inherits it.
bool Lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds espera)
    : FileLock(path, espera, SteadyMonotonicClock()) {}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds espera,
                   const MonotonicClock& relogio) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(path, SystemErrorText(errno));
    const MonoTime deadline = relogio.Now() + espera;
    while (!Lock(fd_)) {
        int error = errno;
        if (error != EWOULDBLOCK || relogio.Now() >= deadline) {
            ::close(fd_);
            Fail(path, error == EWOULDBLOCK ? "o arquivo continua em uso por outro programa"
                                            : SystemErrorText(error));
        }
        std::this_thread::sleep_for(kIntervaloTentativas);
    }
}

std::unique_ptr<FileLock> FileLock::TryLock(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!Lock(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases its lock
}

std::string LockFileFor(const std::string& file) {
    return file + ".lock";
}

}  // namespace zorv
