// The serial port object on POSIX systems: termios line settings, modem lines through
// TIOCMGET/TIOCMBIS, and non-blocking reads and writes bounded by their time-outs.
#pragma once

#include <string>

#include "core/monotonic_clock.h"

#include "fiscal/device/bandwidth_limiter.h"
#include "fiscal/device/serial_port.h"

namespace zorv {

class SerialPortPosix final : public SerialPort {
  public:
    // Waits are measured on `clock`, which outlives the object.
    explicit SerialPortPosix(const MonotonicClock& clock) : clock_(clock) {}
    ~SerialPortPosix() override;

    void Open(const std::string& name) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    void Config(int baud, int dataBits, char parity, int stopCode, bool softFlow,
                bool hardFlow) override;
    void SetRTS(bool on) override;
    void SetDTR(bool on) override;
    bool CTS() override;
    bool DSR() override;
    void Purge() override;
    void SendString(const std::string& bytes) override;
    std::string RecvBufferStr(int count, int timeoutMs) override;
    std::string RecvPacket(int timeoutMs) override;
    unsigned char RecvByte(int timeoutMs) override;
    void SetSendTimeout(int ms) override { sendTimeout_ = ms; }
    int SendTimeout() const override { return sendTimeout_; }
    void SetMaxBandwidth(int bytesPerSecond) override { limiter_.SetMax(bytesPerSecond); }
    int MaxBandwidth() const override { return limiter_.Max(); }
    int LastError() const override { return lastError_; }
    void SetRaiseExcept(bool on) override { raiseExcept_ = on; }
    bool RaiseExcept() const override { return raiseExcept_; }
    void SetOnStatus(THookSerialStatus hook) override { onStatus_ = std::move(hook); }

  private:
    // Runs one operation: records success or the error code, reports errors to the status
    // hook, and passes the error on unless raising is off.
    template <typename Operation>
    auto Guarded(Operation&& operation) -> decltype(operation());
    void RequireOpen() const;
    void ModemLine(int bit, bool on);
    bool ModemStatus(int bit);
    void Status(TSerialStatusReason reason, const std::string& value) const;
    // "COM1 (/dev/ttyS0)", or the path alone when the port was named by it.
    std::string Descricao() const;
    // Raises the printer-disconnected error when `code` says the device has gone.
    void VerificaDesconexao(int code) const;

    const MonotonicClock& clock_;
    int fd_ = -1;
    std::string name_;
    std::string path_;
    std::string pending_;  // bytes read but not yet handed out
    int sendTimeout_ = 3000;
    int lastError_ = 0;
    bool raiseExcept_ = true;
    BandwidthLimiter limiter_;
    THookSerialStatus onStatus_;
};

}  // namespace zorv
