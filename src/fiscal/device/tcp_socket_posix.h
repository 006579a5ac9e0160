// The TCP client on POSIX systems: a non-blocking socket whose connection, writes and reads
// are each bounded by a time-out.
#pragma once

#include <string>

#include "core/monotonic_clock.h"

#include "fiscal/device/bandwidth_limiter.h"
#include "fiscal/device/tcp_socket.h"

namespace zorv {

class TcpSocketPosix final : public TcpSocket {
  public:
    // Waits are measured on `clock`, which outlives the object.
    explicit TcpSocketPosix(const MonotonicClock& clock) : clock_(clock) {}
    ~TcpSocketPosix() override { Close(); }

    void Connect(const std::string& host, const std::string& port) override;
    void Close() override;
    bool IsConnected() const override { return fd_ >= 0; }
    void SetConnectionTimeout(int ms) override { connectionTimeout_ = ms; }
    int ConnectionTimeout() const override { return connectionTimeout_; }
    void Purge() override;
    void SendString(const std::string& bytes) override;
    std::string RecvBufferStr(int count, int timeoutMs) override;
    std::string RecvPacket(int timeoutMs) override;
    unsigned char RecvByte(int timeoutMs) override;
    void SetMaxBandwidth(int bytesPerSecond) override { limiter_.SetMax(bytesPerSecond); }
    int MaxBandwidth() const override { return limiter_.Max(); }

  private:
    void RequireConnected() const;
    int EffectiveTimeout() const;

    const MonotonicClock& clock_;
    int fd_ = -1;
    std::string peer_;     // host:port, for the messages
    std::string pending_;  // bytes received but not yet handed out
    int connectionTimeout_ = 3000;
    BandwidthLimiter limiter_;
};

}  // namespace zorv
