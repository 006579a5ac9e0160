// Reads and writes on a non-blocking POSIX descriptor (serial port or socket), each bounded
// by a deadline computed once by the caller on the monotonic clock it was given. Shared by
// serial_port_posix and tcp_socket_posix.
#pragma once

#include <string>

#include "core/monotonic_clock.h"

namespace zorv::posix_io {

using Clock = MonoClock;

// The end of a wait on the injectable clock, with the length it was set for. The first poll
// of a wait blocks up to that length (at most a short slice of real time) before the clock is
// read again, so the peer always gets its chance to answer, also when a test moves the clock
// in big steps; later polls block for what is left, in the same slices.
struct Deadline {
    const MonotonicClock* clock = nullptr;
    Clock::time_point at;
    int ms = 0;
    bool looked = false;  // the first poll has been made
};

Deadline DeadlineIn(const MonotonicClock& clock, int ms);

// How long the next poll of a wait may block: see Deadline; 0 once it has passed.
int SliceMs(Deadline& deadline);

// Waits until the descriptor can be read (true) or the deadline passes (false).
// Raises EFiscDeviceErro on a poll error.
bool WaitReadable(int fd, Deadline& deadline);

// Appends what can be read now without waiting, up to `max` bytes (0 = no limit). Returns
// the number of bytes read. `closedMessage` is raised when the other side has closed.
size_t ReadAvailable(int fd, std::string& out, size_t max, const std::string& closedMessage);

// Writes every byte before the deadline, else raises EFiscDeviceTimeOut. `socket` uses
// send() without SIGPIPE.
void WriteAll(int fd, const std::string& bytes, Deadline deadline, bool socket);

// "<what>: <system message>" as a device error with the errno code.
[[noreturn]] void RaiseSystemError(const std::string& what, int code);

}  // namespace zorv::posix_io
