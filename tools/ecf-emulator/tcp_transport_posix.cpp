/*
 * Listens on an IPv4 address and passes bytes to and from one connected host. Read drives the
 * connection: with no client it waits for one to connect, otherwise it receives data, and it
 * forgets a client that has closed or failed. Write sends only to the client Read has accepted, so
 * bytes written before that are dropped. The caller must therefore keep calling Read for hosts to
 * connect and reconnect.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "ecf-emulator/tcp_transport.h"

namespace zorv::emulator {
namespace {

constexpr int kWriteWaitMs = 1000;

}  // namespace

void ParseHostPort(const std::string& text, std::string& host, int& port) {
    size_t colon = text.rfind(':');
    host = colon == std::string::npos ? "127.0.0.1" : text.substr(0, colon);
    // "9100" and ":9100" both give the loopback host.
    std::string digits = colon == std::string::npos ? text : text.substr(colon + 1);
    if (host.empty()) host = "127.0.0.1";
    // Five digits at most keep stoi in range; a value such as 99999 passes here and fails the
    // check against 65535.
    bool ok = !digits.empty() && digits.size() <= 5 &&
              digits.find_first_not_of("0123456789") == std::string::npos;
    port = ok ? std::stoi(digits) : -1;
    if (port < 0 || port > 65535)
        throw std::invalid_argument("Endereço TCP inválido: \"" + text +
                                    "\" (use PORTA ou HOST:PORTA)");
}

TcpTransport::TcpTransport(const std::string& host, int port) : host_(host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        throw std::runtime_error("Endereço desconhecido: " + host);
    // Copied before the list is freed; the cast holds because the hints ask for AF_INET only.
    sockaddr_in addr = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    addr.sin_port = htons(static_cast<uint16_t>(port));

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // Lets a restarted emulator bind again while old connections on the port are still in
    // TIME_WAIT.
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 1) != 0) {
        // Saved before close, which may change errno.
        std::string error = std::strerror(errno);
        ::close(listener_);
        throw std::runtime_error("Não foi possível escutar em " + host + ":" +
                                 std::to_string(port) + ": " + error);
    }
    // For port 0 the system chose the number, so it is read back for port() and Describe.
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

TcpTransport::~TcpTransport() {
    if (client_ >= 0) ::close(client_);
    ::close(listener_);
}

std::string TcpTransport::Describe() const {
    return "TCP " + host_ + ":" + std::to_string(port_);
}

std::string TcpTransport::Read(int timeoutMs) {
    if (client_ < 0) {
        pollfd pfd{listener_, POLLIN, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0) return {};
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // Accepting uses up this call; data comes with the next one. After a failed accept client_
        // is still negative, so the next call waits on the listener again.
        return {};
    }
    pollfd pfd{client_, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0) return {};
    char buffer[4096];
    ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
    if (n > 0) return std::string(buffer, static_cast<size_t>(n));
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        ::close(client_);  // the host went away; wait for the next one
        client_ = -1;
    }
    return {};
}

void TcpTransport::Write(std::string_view bytes) {
    while (client_ >= 0 && !bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The client is left as it is; closing it is up to Read.
        if (n < 0 && errno != EAGAIN) return;
        pollfd pfd{client_, POLLOUT, 0};
        if (::poll(&pfd, 1, kWriteWaitMs) <= 0) return;
    }
}

}  // namespace zorv::emulator
