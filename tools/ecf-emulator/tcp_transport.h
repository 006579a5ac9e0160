// The printer behind a TCP listener (one host at a time), on the loopback interface unless
// another address is given.
#pragma once

#include <string>

#include "ecf-emulator/transport.h"

namespace zorv::emulator {

class TcpTransport final : public Transport {
  public:
    // Port 0 picks a free port (see port()). Throws std::runtime_error (Portuguese message).
    TcpTransport(const std::string& host, int port);
    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    std::string Describe() const override;
    std::string Read(int timeoutMs) override;
    void Write(std::string_view bytes) override;

    int port() const { return port_; }

  private:
    int listener_ = -1;
    int client_ = -1;
    std::string host_;
    int port_ = 0;
};

// "HOST:PORT" or "PORT" (loopback); throws std::invalid_argument on anything else.
void ParseHostPort(const std::string& text, std::string& host, int& port);

}  // namespace zorv::emulator
