/*
 * Opens both ends of a pseudo-terminal and moves bytes through the master, with writes that run to
 * completion and reads bound by a deadline.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zorv::test {

PtyPair::PtyPair() {
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0 || ::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0)
        throw std::runtime_error("pseudo-terminal indisponível");
    slavePath_ = ::ptsname(masterFd_);
    slaveFd_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0) throw std::runtime_error("pseudo-terminal indisponível");
    // Raw mode turns off echo and newline translation, which would otherwise alter the printer's
    // binary bytes or send them back.
    termios tio{};
    ::tcgetattr(slaveFd_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slaveFd_, TCSANOW, &tio);
}

PtyPair::~PtyPair() {
    if (slaveFd_ >= 0) ::close(slaveFd_);
    if (masterFd_ >= 0) ::close(masterFd_);
}

bool PtyPair::Write(const std::string& bytes) {
    size_t done = 0;
    // A write may accept only part of the bytes, so the loop continues from where the last one
    // stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string PtyPair::Read(size_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string out;
    while (count == 0 ? out.empty() : out.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{masterFd_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above ends the
        // loop.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[256];
        // Reads whatever is there up to 256 bytes, so the result can be longer than count.
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace zorv::test
