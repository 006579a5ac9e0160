// A serial port object that records what the device asks of it, with modem lines the test
// sets: for the cases a pseudo-terminal cannot show (CTS low, chunk boundaries).
#pragma once

#include <string>
#include <vector>

#include "fiscal/device/device_error.h"
#include "fiscal/device/serial_port.h"

namespace zorv::test {

// Lives outside the port because the device owns the port through a unique_ptr. The test keeps
// this object, changes the lines while the device runs and reads the records afterwards, so it
// must outlive the device.
struct FakeSerialState {
    bool open = false;
    // Both input lines start raised, so a port counts as ready until a test lowers one.
    bool cts = true, dsr = true, rts = false, dtr = false;
    bool failOpen = false;
    int openCalls = 0, closeCalls = 0, purgeCalls = 0, configCalls = 0;
    int baud = 0, dataBits = 0, stopCode = -1;
    char parity = '?';
    bool softFlow = false, hardFlow = false;
    int sendTimeout = 0;
    std::vector<std::string> sent;  // one entry per SendString
};

class FakeSerialPort final : public SerialPort {
  public:
    explicit FakeSerialPort(FakeSerialState& state) : s_(state) {}

    void Open(const std::string& name) override {
        ++s_.openCalls;
        // The attempt is already counted and open stays false, so a test can tell a refused
        // opening from one that was not tried.
        if (s_.failOpen) throw EFiscDeviceErro("Erro ao abrir a porta " + name, 13);
        s_.open = true;
    }
    void Close() override {
        ++s_.closeCalls;
        s_.open = false;
    }
    bool IsOpen() const override { return s_.open; }
    void Config(int baud, int dataBits, char parity, int stopCode, bool softFlow,
                bool hardFlow) override {
        ++s_.configCalls;
        s_.baud = baud;
        s_.dataBits = dataBits;
        s_.parity = parity;
        s_.stopCode = stopCode;
        s_.softFlow = softFlow;
        s_.hardFlow = hardFlow;
    }
    void SetRTS(bool on) override { s_.rts = on; }
    void SetDTR(bool on) override { s_.dtr = on; }
    bool CTS() override { return s_.cts; }
    bool DSR() override { return s_.dsr; }
    void Purge() override { ++s_.purgeCalls; }
    void SendString(const std::string& bytes) override { s_.sent.push_back(bytes); }
    // There is no input to give: the three reads throw at once, without waiting for the time-out.
    // Tests that need answers use a pseudo-terminal.
    std::string RecvBufferStr(int, int) override { throw EFiscDeviceTimeOut("sem dados"); }
    std::string RecvPacket(int) override { throw EFiscDeviceTimeOut("sem dados"); }
    unsigned char RecvByte(int) override { throw EFiscDeviceTimeOut("sem dados"); }
    void SetSendTimeout(int ms) override { s_.sendTimeout = ms; }
    int SendTimeout() const override { return s_.sendTimeout; }
    // Stored and given back, but SendString doesn't slow down for it.
    void SetMaxBandwidth(int value) override { maxBandwidth_ = value; }
    int MaxBandwidth() const override { return maxBandwidth_; }
    int LastError() const override { return 0; }
    void SetRaiseExcept(bool on) override { raise_ = on; }
    bool RaiseExcept() const override { return raise_; }
    // The hook is dropped, so no status event comes from this port.
    void SetOnStatus(THookSerialStatus) override {}

  private:
    FakeSerialState& s_;
    int maxBandwidth_ = 0;
    bool raise_ = true;
};

}  // namespace zorv::test
