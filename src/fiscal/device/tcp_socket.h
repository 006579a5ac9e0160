// The TCP client behind the device for "TCP:host:port" names: connection time-out, purge of
// pending input and reads bounded by time-outs. The POSIX implementation is in
// tcp_socket_posix.h.
#pragma once

#include <memory>
#include <string>

namespace zorv {

class MonotonicClock;

class TcpSocket {
  public:
    virtual ~TcpSocket() = default;

    // Connects within ConnectionTimeout() ms; raises EFiscDeviceErro on failure.
    virtual void Connect(const std::string& host, const std::string& port) = 0;
    virtual void Close() = 0;
    virtual bool IsConnected() const = 0;

    virtual void SetConnectionTimeout(int ms) = 0;
    virtual int ConnectionTimeout() const = 0;

    // Discards input that is already waiting.
    virtual void Purge() = 0;

    // Writes all bytes (bounded by the connection time-out); raises EFiscDeviceErro.
    virtual void SendString(const std::string& bytes) = 0;
    // Exactly `count` bytes within `timeoutMs`, else EFiscDeviceTimeOut.
    virtual std::string RecvBufferStr(int count, int timeoutMs) = 0;
    // Whatever arrives as one packet within `timeoutMs`, else EFiscDeviceTimeOut.
    virtual std::string RecvPacket(int timeoutMs) = 0;
    virtual unsigned char RecvByte(int timeoutMs) = 0;

    // Bytes per second for sending and receiving; 0 = unlimited.
    virtual void SetMaxBandwidth(int bytesPerSecond) = 0;
    virtual int MaxBandwidth() const = 0;
};

// The platform's TCP client.
std::unique_ptr<TcpSocket> CreateTcpSocket(const MonotonicClock& clock);

}  // namespace zorv
