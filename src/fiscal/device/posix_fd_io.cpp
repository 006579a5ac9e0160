/*
 * Moves bytes over a non-blocking descriptor, with poll() doing the waiting. A wait is cut into
 * slices of real time, and between slices the caller's clock decides whether the deadline has
 * passed. Receiving takes two steps, WaitReadable and then ReadAvailable, while WriteAll writes
 * first and polls when the kernel takes no more. System failures leave as device errors that carry
 * the errno value.
 */
#include "fiscal/device/posix_fd_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fiscal/device/device_error.h"

namespace zorv::posix_io {

namespace {

// The longest real wait in one poll, so that the deadline is looked at often.
constexpr long long kSliceMs = 100;

// Polls for `events`; false when the deadline passed first.
bool WaitFor(int fd, short events, Deadline& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, SliceMs(deadline));
        // A hang-up or an error on the descriptor also makes poll() return above 0, so true means
        // the next read or write has something to report, not that it will succeed.
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) RaiseSystemError("Erro ao aguardar a porta", errno);
        if (r == 0 && deadline.clock->Now() >= deadline.at) return false;
    }
}

}  // namespace

Deadline DeadlineIn(const MonotonicClock& clock, int ms) {
    ms = std::max(ms, 0);
    return {&clock, clock.Now() + std::chrono::milliseconds(ms), ms};
}

int SliceMs(Deadline& deadline) {
    if (!deadline.looked) {
        deadline.looked = true;
        return static_cast<int>(std::min<long long>(deadline.ms, kSliceMs));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline.at - deadline.clock->Now())
            .count();
    // The cast drops fractions of a millisecond, and the added 1 keeps the poll from ending just
    // short: 7.6 ms left becomes 7 and polls for 8, while 250 ms left polls for 100.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, kSliceMs));
}

void RaiseSystemError(const std::string& what, int code) {
    throw EFiscDeviceErro(what + ": " + std::strerror(code), code);
}

bool WaitReadable(int fd, Deadline& deadline) {
    return WaitFor(fd, POLLIN, deadline);
}

size_t ReadAvailable(int fd, std::string& out, size_t max, const std::string& closedMessage) {
    char buffer[4096];
    // Bytes read before a close or an error are returned first; the failure is raised by a later
    // call that gets nothing.
    size_t total = 0;
    while (max == 0 || total < max) {
        size_t want = sizeof buffer;
        if (max != 0 && max - total < want) want = max - total;
        const ssize_t n = ::read(fd, buffer, want);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            total += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of file or a hang-up (EIO on a terminal whose other side has gone).
        if (total > 0) break;
        if (n == 0 || errno == EIO || errno == ECONNRESET)
            throw EFiscDeviceErro(closedMessage, EIO);
        RaiseSystemError("Erro ao ler da porta", errno);
    }
    return total;
}

void WriteAll(int fd, const std::string& bytes, Deadline deadline, bool socket) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = socket
                              ? ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL)
                              : ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            // The kernel may take part of the data: with 4096 of 5000 bytes taken, the next round
            // offers the remaining 904. After a time-out the part already taken is not recalled.
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            RaiseSystemError("Erro ao enviar para a porta", errno);
        if (!WaitFor(fd, POLLOUT, deadline))
            throw EFiscDeviceTimeOut("Tempo esgotado ao enviar dados para a porta");
    }
}

}  // namespace zorv::posix_io
