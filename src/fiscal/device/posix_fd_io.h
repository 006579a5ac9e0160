// Reads and writes on a non-blocking POSIX descriptor (serial port or socket), each bounded
// by a deadline computed once by the caller. Shared by serial_port_posix and
// tcp_socket_posix.
#pragma once

#include <chrono>
#include <string>

namespace zorv::posix_io {

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineIn(int ms);

// Waits until the descriptor can be read (true) or the deadline passes (false).
// Raises EFiscDeviceErro on a poll error.
bool WaitReadable(int fd, Clock::time_point deadline);

// Appends what can be read now without waiting, up to `max` bytes (0 = no limit). Returns
// the number of bytes read. `closedMessage` is raised when the other side has closed.
size_t ReadAvailable(int fd, std::string& out, size_t max, const std::string& closedMessage);

// Writes every byte before the deadline, else raises EFiscDeviceTimeOut. `socket` uses
// send() without SIGPIPE.
void WriteAll(int fd, const std::string& bytes, Clock::time_point deadline, bool socket);

// "<what>: <system message>" as a device error with the errno code.
[[noreturn]] void RaiseSystemError(const std::string& what, int code);

}  // namespace zorv::posix_io
