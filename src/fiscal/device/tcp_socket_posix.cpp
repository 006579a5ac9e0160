/*
 * Keeps one TCP connection on a non-blocking socket. Connect resolves the host and tries its
 * addresses in turn under one shared deadline; sending and receiving then go through the posix_io
 * helpers. Received bytes collect in pending_, from which exact counts or whole packets are handed
 * out. Failures are raised as exceptions, and calls that transfer or purge need a successful
 * Connect first.
 */
#include "fiscal/device/tcp_socket_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fiscal/device/device_error.h"
#include "fiscal/device/posix_fd_io.h"

namespace zorv {

namespace {

// A connection time-out of 0 or less still needs an end: the kernel's own is minutes long.
constexpr int kDefaultTimeoutMs = 3000;

// Connects one non-blocking socket; returns the descriptor or -1 with `code` set.
int ConnectOne(const addrinfo& address, posix_io::Deadline& deadline, int& code, bool& timedOut) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0) {
        code = errno;
        return -1;
    }
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    // EINPROGRESS is the normal answer of a non-blocking connect; the loop below waits for the
    // outcome.
    if (errno != EINPROGRESS) {
        code = errno;
        ::close(fd);
        return -1;
    }
    for (;;) {
        // The deadline comes from Connect and is shared by the addresses: if the first uses 2000
        // of 3000 ms, the next has about 1000 left.
        const int slice = posix_io::SliceMs(deadline);
        if (slice <= 0) {
            timedOut = true;
            code = ETIMEDOUT;
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, slice);
        if (r < 0 && errno == EINTR) continue;
        // A slice without an event is not yet a time-out; SliceMs decides that on the next round.
        if (r <= 0) continue;
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        // The socket becomes writable when the attempt fails as well, so SO_ERROR has to tell
        // success (0) from a refused or unreachable peer.
        if (error == 0) return fd;
        code = error;
        ::close(fd);
        return -1;
    }
}

}  // namespace

int TcpSocketPosix::EffectiveTimeout() const {
    return connectionTimeout_ > 0 ? connectionTimeout_ : kDefaultTimeoutMs;
}

void TcpSocketPosix::RequireConnected() const {
    // This tests the descriptor alone. A close by the peer does not reset fd_; it shows up as an
    // error in a later read or write.
    if (fd_ < 0) throw EFiscDeviceErro("Conexão TCP não está aberta", ENOTCONN);
}

void TcpSocketPosix::Connect(const std::string& host, const std::string& port) {
    // The old connection is dropped first, so a failed Connect leaves the object unconnected.
    Close();
    peer_ = host + ":" + port;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int r = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    // Resolver results are not errno values, so the text comes from gai_strerror and a fixed errno
    // code stands for them.
    if (r != 0)
        throw EFiscDeviceErro("Erro ao conectar a " + peer_ + ": " + ::gai_strerror(r),
                              EHOSTUNREACH);

    // The time starts after the name lookup, which is therefore not part of the connection
    // time-out.
    auto deadline = posix_io::DeadlineIn(clock_, EffectiveTimeout());
    int code = 0;
    bool timedOut = false;
    // Stops at the first address that connects, or once the shared time is used up. If all fail,
    // the message carries the code of the last one tried.
    for (addrinfo* a = found; a != nullptr && fd_ < 0 && !timedOut; a = a->ai_next)
        fd_ = ConnectOne(*a, deadline, code, timedOut);
    ::freeaddrinfo(found);
    if (timedOut) throw EFiscDeviceTimeOut("Tempo esgotado ao conectar a " + peer_);
    if (fd_ < 0)
        throw EFiscDeviceErro("Erro ao conectar a " + peer_ + ": " + std::strerror(code), code);
    // Without TCP_NODELAY the kernel may hold back a small command while earlier data waits to be
    // acknowledged.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    pending_.clear();
}

void TcpSocketPosix::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

void TcpSocketPosix::Purge() {
    RequireConnected();
    pending_.clear();
    std::string discarded;
    // A return of 0 means nothing is waiting and ends the loop. If the peer has closed, the call
    // that finds no more bytes raises instead.
    while (posix_io::ReadAvailable(fd_, discarded, 0, "Conexão encerrada por " + peer_) > 0)
        discarded.clear();
}

void TcpSocketPosix::SendString(const std::string& bytes) {
    RequireConnected();
    limiter_.Limit(bytes.size());
    // The last argument selects send() with MSG_NOSIGNAL, so writing to a closed connection raises
    // a device error instead of ending the process with SIGPIPE.
    posix_io::WriteAll(fd_, bytes, posix_io::DeadlineIn(clock_, EffectiveTimeout()), true);
}

std::string TcpSocketPosix::RecvBufferStr(int count, int timeoutMs) {
    RequireConnected();
    auto deadline = posix_io::DeadlineIn(clock_, timeoutMs);
    const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
    // Bytes kept from an earlier call count first, and those received before a time-out stay for
    // the next one. After a failed request that left 4, a request for 1 returns at once and leaves
    // 3.
    while (pending_.size() < want) {
        if (!posix_io::WaitReadable(fd_, deadline))
            throw EFiscDeviceTimeOut("Tempo esgotado aguardando " + std::to_string(want) +
                                     " bytes de " + peer_);
        posix_io::ReadAvailable(fd_, pending_, want - pending_.size(),
                                "Conexão encerrada por " + peer_);
    }
    limiter_.Limit(want);
    std::string out = pending_.substr(0, want);
    pending_.erase(0, want);
    return out;
}

std::string TcpSocketPosix::RecvPacket(int timeoutMs) {
    RequireConnected();
    // Waits just when nothing is left over, so the result holds at least one byte; one message
    // from the peer may still arrive as several packets.
    if (pending_.empty()) {
        if (auto deadline = posix_io::DeadlineIn(clock_, timeoutMs);
            !posix_io::WaitReadable(fd_, deadline))
            throw EFiscDeviceTimeOut("Tempo esgotado aguardando dados de " + peer_);
        posix_io::ReadAvailable(fd_, pending_, 0, "Conexão encerrada por " + peer_);
    }
    limiter_.Limit(pending_.size());
    std::string out;
    out.swap(pending_);
    return out;
}

unsigned char TcpSocketPosix::RecvByte(int timeoutMs) {
    // Indexing is valid because RecvBufferStr either returns the one byte asked for or throws.
    return static_cast<unsigned char>(RecvBufferStr(1, timeoutMs)[0]);
}

std::unique_ptr<TcpSocket> CreateTcpSocket(const MonotonicClock& clock) {
    return std::make_unique<TcpSocketPosix>(clock);
}

}  // namespace zorv
