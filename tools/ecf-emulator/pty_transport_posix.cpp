/*
 * Creates a pseudo-terminal pair, keeps the master side for the emulator and gives hosts the
 * slave's path, directly or through a symlink. The constructor sets up both descriptors and the
 * link, and the destructor releases them. Read and Write use the non-blocking master and leave the
 * waiting to poll. Neither reports a failure: Read returns an empty string and Write drops what is
 * left.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "ecf-emulator/pty_transport.h"

namespace zorv::emulator {
namespace {

constexpr int kWriteWaitMs = 1000;

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// A throwing constructor never reaches the destructor, so each failure path closes the descriptors
// opened so far.
PtyTransport::PtyTransport(std::string linkPath) : linkPath_(std::move(linkPath)) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) throw SystemError("Não foi possível criar o pseudo-terminal");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        ::close(master_);
        throw SystemError("Não foi possível liberar o pseudo-terminal");
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        throw SystemError("Não foi possível obter o nome do pseudo-terminal");
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        ::close(master_);
        throw SystemError("Não foi possível abrir " + slavePath_);
    }
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    if (!linkPath_.empty()) {
        struct stat st {};
        // lstat looks at the link itself, so a link whose old terminal is gone is still found and
        // replaced.
        if (::lstat(linkPath_.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                ::close(slave_);
                ::close(master_);
                throw std::runtime_error("O caminho " + linkPath_ +
                                         " já existe e não é um link: não será substituído");
            }
            ::unlink(linkPath_.c_str());  // a link left by an earlier run
        }
        if (::symlink(slavePath_.c_str(), linkPath_.c_str()) != 0) {
            // The message is built before the closes, because close may change errno.
            std::runtime_error error = SystemError("Não foi possível criar o link " + linkPath_);
            ::close(slave_);
            ::close(master_);
            throw error;
        }
    }
}

PtyTransport::~PtyTransport() {
    if (!linkPath_.empty()) {
        // Remove the link only while it is still ours.
        char target[256];
        // readlink adds no terminator, so the target is compared by its length n. A link that now
        // points to another terminal stays.
        ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)) == slavePath_)
            ::unlink(linkPath_.c_str());
    }
    ::close(slave_);
    ::close(master_);
}

std::string PtyTransport::Describe() const {
    std::string where = "pseudo-terminal " + slavePath_;
    if (!linkPath_.empty()) where += " (link " + linkPath_ + ")";
    return where;
}

std::string PtyTransport::Read(int timeoutMs) {
    pollfd pfd{master_, POLLIN, 0};
    int ready = ::poll(&pfd, 1, timeoutMs);
    if (ready <= 0 || !(pfd.revents & POLLIN)) {
        // A hang-up or error makes poll return at once; the sleep keeps a caller that reads in a
        // loop from spinning.
        if (ready > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return {};
    }
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void PtyTransport::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the rest goes round again, and each full buffer
        // gets a new wait of kWriteWaitMs.
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return;
        pollfd pfd{master_, POLLOUT, 0};
        if (::poll(&pfd, 1, kWriteWaitMs) <= 0) return;  // nobody reads: drop the rest
    }
}

}  // namespace zorv::emulator
