// The serial port object behind the device: open a named port, line settings, modem lines,
// purge, and reads and writes bounded by time-outs. The POSIX implementation is in
// serial_port_posix.h; tests may hand the device a port of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/device/port_names.h"

namespace zorv {

class MonotonicClock;

// What a status callback is told about: the port opened or closed, bytes written or read,
// or an error (the value then is the error's message).
enum class TSerialStatusReason { srOpen, srClose, srWrite, srRead, srError };
using THookSerialStatus = std::function<void(TSerialStatusReason reason, const std::string& value)>;

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Opens a port by its name: COM1, COM2 … (mapped to devices through the ports the shop
    // set, SetPortasConfiguradas), \\.\COMn, or a device path. Raises EFiscDeviceErro;
    // Codigo() is 2 when the device does not exist.
    virtual void Open(const std::string& name) = 0;
    // Purges, lowers RTS and DTR, closes. Nothing when not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Line settings in one call. parity: 'N', 'O', 'E', 'M' or 'S'; stopCode: 0 = one,
    // 1 = one and a half, 2 = two stop bits.
    virtual void Config(int baud, int dataBits, char parity, int stopCode, bool softFlow,
                        bool hardFlow) = 0;

    virtual void SetRTS(bool on) = 0;
    virtual void SetDTR(bool on) = 0;
    // Modem lines; a device without them (a pseudo-terminal) reports them present.
    virtual bool CTS() = 0;
    virtual bool DSR() = 0;

    // Discards what waits in both directions.
    virtual void Purge() = 0;

    // Writes all bytes, blocking at most SendTimeout() ms; raises EFiscDeviceTimeOut then.
    virtual void SendString(const std::string& bytes) = 0;
    // Exactly `count` bytes within `timeoutMs`, else EFiscDeviceTimeOut.
    virtual std::string RecvBufferStr(int count, int timeoutMs) = 0;
    // Whatever arrives as one packet (all that is waiting once the first byte is there)
    // within `timeoutMs`, else EFiscDeviceTimeOut.
    virtual std::string RecvPacket(int timeoutMs) = 0;
    virtual unsigned char RecvByte(int timeoutMs) = 0;

    virtual void SetSendTimeout(int ms) = 0;
    virtual int SendTimeout() const = 0;
    // Bytes per second for sending and receiving; 0 = unlimited.
    virtual void SetMaxBandwidth(int bytesPerSecond) = 0;
    virtual int MaxBandwidth() const = 0;

    // The code of the last error (0 after a success); 2 = the device does not exist.
    virtual int LastError() const = 0;
    // With raising off, a failing operation only records LastError().
    virtual void SetRaiseExcept(bool on) = 0;
    virtual bool RaiseExcept() const = 0;

    virtual void SetOnStatus(THookSerialStatus hook) = 0;

    // The devices the shop set for the COMn names, used by the next Open.
    void SetPortasConfiguradas(TPortasConfiguradas portas) { portas_ = std::move(portas); }
    const TPortasConfiguradas& PortasConfiguradas() const { return portas_; }

  private:
    TPortasConfiguradas portas_;
};

// The platform's serial port object.
std::unique_ptr<SerialPort> CreateSerialPort(const MonotonicClock& clock);

}  // namespace zorv
