// The device over a real pseudo-terminal: the test plays the printer on the master side.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "fiscal/device/fake_serial_port.h"
#include "fiscal/device/fisc_device.h"
#include "support/manual_clock.h"
#include "support/pty_pair.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Measures real time, for the tests about pacing of writes. The time-out tests read the manual
// clock instead.
long long MillisSince(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start)
        .count();
}

// Opens the device on the slave end of a fresh pseudo-terminal, while the test reads and writes
// the master end. A failed ASSERT in SetUp keeps the test body from running on a closed port. pty
// is declared before device and so is destroyed after it.
class FiscDeviceSerial : public ::testing::Test {
  protected:
    void SetUp() override {
        device.SetPorta(pty.SlavePath());
        device.Ativar();
        ASSERT_TRUE(device.Ativo());
        ASSERT_TRUE(device.IsSerialPort());
    }

    test::PtyPair pty;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
};

TEST_F(FiscDeviceSerial, SendsBytesInChunks) {
    // The explicit length of 7 keeps the NUL bytes inside and at the end of the command; a plain C
    // string would stop after two bytes.
    const std::string command("\x02\x04\x00\x1b\x13\x2e\x00", 7);
    device.EnviaString(command);
    EXPECT_EQ(pty.Read(command.size(), 1000), command);

    device.SetSendBytesCount(3);
    device.SetSendBytesInterval(20);
    const auto start = SteadyClock::now();
    // Eight bytes in threes give "ABC", "DEF" and "GH". Three pauses of 20 ms make 60, and the
    // check at 55 leaves room for clock granularity.
    device.EnviaString("ABCDEFGH");  // three chunks, a pause after each
    EXPECT_GE(MillisSince(start), 55);
    EXPECT_EQ(pty.Read(8, 1000), "ABCDEFGH");
}

TEST_F(FiscDeviceSerial, ExactCountReadReturnsAsSoonAsTheBytesArrive) {
    ASSERT_TRUE(pty.Write("\x06"));
    // The printer sends more than is asked for. LeByte takes the 0x06, the counted read takes
    // "OK", and the read with count 0 takes whatever is waiting.
    ASSERT_TRUE(pty.Write("OK-rest"));
    EXPECT_EQ(device.LeByte(500), 0x06);
    EXPECT_EQ(device.LeString(2000, 2), "OK");
    // What was not asked for stays for the next read.
    EXPECT_EQ(device.LeString(500, 0), "-rest");
}

TEST_F(FiscDeviceSerial, ExactCountReadTimesOutWithoutLosingWhatCame) {
    ASSERT_TRUE(pty.Write("A"));
    // The waiting runs on a manual clock that moves in steps of 100 ms, so the bounds below allow
    // a few steps past the 300 ms without depending on the machine's speed.
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime start = manual.clock.Now();
    EXPECT_THROW(device.LeString(300, 2), EFiscDeviceTimeOut);
    const auto elapsed = manual.clock.Now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
    EXPECT_LT(elapsed, std::chrono::milliseconds(700));
    ASSERT_TRUE(pty.Write("B"));
    // The "A" that came before the time-out was kept: together with the new "B" it completes the
    // two bytes. Had it been dropped, this read would time out as well.
    EXPECT_EQ(device.LeString(500, 2), "AB");
}

TEST_F(FiscDeviceSerial, OnePacketReadTakesWhatIsWaitingOrTimesOut) {
    // On a serial port, silence raises a time-out even when no count is given, whereas the hook
    // kind returns empty text.
    EXPECT_THROW(device.LeString(100), EFiscDeviceTimeOut);
    EXPECT_THROW(device.LeByte(50), EFiscDeviceTimeOut);
    ASSERT_TRUE(pty.Write("resposta"));
    EXPECT_EQ(device.LeString(1000, 0), "resposta");
}

TEST_F(FiscDeviceSerial, PurgeDiscardsPendingInput) {
    ASSERT_TRUE(pty.Write("lixo"));
    // Gives the bytes real time to reach the slave side. Purging earlier could find nothing to
    // discard, and "lixo" would then be read in place of "ok".
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    device.Purge();
    ASSERT_TRUE(pty.Write("ok"));
    EXPECT_EQ(device.LeString(500, 2), "ok");
}

// A pseudo-terminal has no CTS or DSR to raise. The missing lines must count as raised, or a
// device under either hardware handshake would wait for them in vain.
TEST_F(FiscDeviceSerial, PseudoTerminalWithoutModemLinesIsOnLine) {
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    EXPECT_TRUE(device.EmLinha(1));
    device.SetHandShake(TFiscHandShake::hsDTR_DSR);
    EXPECT_TRUE(device.EmLinha(1));
    EXPECT_TRUE(device.Serial().CTS());
}

TEST_F(FiscDeviceSerial, ClosedPortIsNotOnLineAndReadsRaise) {
    device.Desativar();
    EXPECT_FALSE(device.Ativo());
    EXPECT_FALSE(device.EmLinha(1));
    // Reading a closed port is an error, unlike EmLinha, which just answers false.
    EXPECT_THROW(device.LeString(50, 1), EFiscDeviceErro);
    device.Desativar();  // twice: nothing
}

TEST_F(FiscDeviceSerial, LineSettingsAreAppliedToTheTerminal) {
    // Pseudo-terminals of some kernels refuse 7 data bits and parity: those are shown on the
    // fake port; speed, stop bits and flow control reach the terminal itself.
    device.SetBaud(19200);
    device.SetStop(TFiscSerialStop::s2);
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);
    // Software flow control takes the place of the hardware kind set above: CRTSCTS is cleared
    // when IXON is set.
    device.SetSoftFlow(true);
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &tio), 0);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_TRUE(tio.c_iflag & IXON);
}

TEST_F(FiscDeviceSerial, WriteToAPrinterThatReadsNothingEndsAtTheSendTimeOut) {
    // This time-out is in seconds, as the bounds of 1 to 2 seconds below show, while the reads
    // take milliseconds.
    device.SetTimeOut(1);
    test::ManualClockScope manual(std::chrono::milliseconds(250));
    const MonoTime start = manual.clock.Now();
    // 4 << 20 is 4,194,304 bytes, far more than the terminal buffers. Nobody reads the master
    // side, so the write stalls and the deadline has to end it. At 250 ms a step the manual clock
    // gets there in about four steps.
    EXPECT_THROW(device.EnviaString(std::string(4 << 20, 'x')), EFiscDeviceTimeOut);
    const auto elapsed = manual.clock.Now() - start;
    EXPECT_GE(elapsed, std::chrono::seconds(1));
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

TEST_F(FiscDeviceSerial, MaxBandwidthSpacesTheWrites) {
    device.SetMaxBandwidth(2000);  // bytes per second
    const auto start = SteadyClock::now();
    device.EnviaString(std::string(200, 'x'));
    // At 2000 bytes per second 200 bytes take 100 ms. The first write goes out at once and the
    // second waits for its share, so the total is near 100 ms, not 200; the check at 95 leaves a
    // small margin.
    device.EnviaString(std::string(200, 'y'));  // waits for the first 200 bytes' 100 ms
    EXPECT_GE(MillisSince(start), 95);
    EXPECT_EQ(pty.Read(400, 1000).size(), 400u);
}

// The hook gets a reason and a value: the port name on open (0) and close (1), the bytes
// themselves on write (2) and read (3). Comparing the whole list also fixes the order and rules
// out extra events.
TEST(FiscDeviceSerialStatus, StatusHookHearsOpenWriteReadAndClose) {
    test::PtyPair pty;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    std::vector<std::string> heard;
    device.SetOnStatus([&](TSerialStatusReason reason, const std::string& value) {
        heard.push_back(std::to_string(static_cast<int>(reason)) + ":" + value);
    });
    device.SetPorta(pty.SlavePath());
    device.Ativar();
    device.EnviaString("ab");
    ASSERT_TRUE(pty.Write("c"));
    device.LeString(500, 1);
    device.Desativar();
    EXPECT_EQ(heard, (std::vector<std::string>{"0:" + pty.SlavePath(), "2:ab", "3:c",
                                               "1:" + pty.SlavePath()}));
}

TEST(FiscDeviceSerialOpen, MissingDeviceRaisesCodeTwoAndStaysInactive) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("/dev/zorvecf-porta-inexistente");
    try {
        device.Ativar();
        // Reached only if Ativar doesn't throw.
        FAIL();
    } catch (const EFiscDeviceErro& e) {
        // 2 is ENOENT: the system's error number comes through as the code of the exception.
        EXPECT_EQ(e.Codigo(), 2);
        EXPECT_NE(std::string(e.what()).find("/dev/zorvecf-porta-inexistente"), std::string::npos);
    }
    EXPECT_FALSE(device.Ativo());
    EXPECT_FALSE(device.Serial().IsOpen());
}

TEST(FiscDeviceSerialOpen, PortInUseIsRefused) {
    test::PtyPair pty;
    test::ScriptedUIServices ui;
    TFiscDevice first{ui, test::TestMonotonicClock()};
    TFiscDevice second{ui, test::TestMonotonicClock()};
    first.SetPorta(pty.SlavePath());
    first.Ativar();
    second.SetPorta(pty.SlavePath());
    try {
        second.Ativar();
        FAIL() << "a porta já está em uso";
    } catch (const EFiscDeviceErro& e) {
        // The refusal must carry the system's "busy" code, so that a port in use can be told from
        // a missing one.
        EXPECT_EQ(e.Codigo(), EBUSY) << e.what();
    }
    EXPECT_FALSE(second.Ativo());
    first.Desativar();
    // The same object is used again without another SetPorta: a failed activation leaves the port
    // setting usable.
    second.Ativar();  // free again
    EXPECT_TRUE(second.Ativo());
}

// Uses the fake port because CTS has to be held low and raised at will. While EmLinha waits for
// the line it keeps calling the user interface's message processing, unless that is switched off.
TEST(FiscDeviceEmLinha, WaitsForCtsUnderRtsCtsPumpingTheUserInterface) {
    test::ScriptedUIServices ui;
    test::FakeSerialState state;
    state.cts = false;
    TFiscDevice device{ui, test::TestMonotonicClock(),
                       std::make_unique<test::FakeSerialPort>(state),
                       CreateTcpSocket(test::TestMonotonicClock())};
    device.SetPorta("COM1");
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    device.Ativar();
    // Activation under RTS/CTS raises our own RTS line.
    EXPECT_TRUE(state.rts);

    test::ManualClockScope manual(std::chrono::milliseconds(50));
    const MonoTime start = manual.clock.Now();
    // A time-out of 0 is lifted to one second. With steps of 50 ms that makes about 20 rounds,
    // which is why more than 10 message calls are expected below.
    EXPECT_FALSE(device.EmLinha(0));  // at least one second
    const auto elapsed = manual.clock.Now() - start;
    EXPECT_GE(elapsed, std::chrono::seconds(1));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    EXPECT_GT(ui.processMessagesCalls, 10);

    device.SetProcessMessages(false);
    // The count is taken after switching off, so that an equal value later proves the second wait
    // made no calls.
    const int calls = ui.processMessagesCalls;
    EXPECT_FALSE(device.EmLinha(1));
    EXPECT_EQ(ui.processMessagesCalls, calls);

    state.cts = true;
    EXPECT_TRUE(device.EmLinha(1));
    // DSR counts under DTR/DSR; CTS no longer matters.
    state.cts = false;
    device.SetHandShake(TFiscHandShake::hsDTR_DSR);
    EXPECT_TRUE(device.EmLinha(1));
    // Without a handshake no line is consulted, so the low CTS doesn't matter here either.
    device.SetHandShake(TFiscHandShake::hsNenhum);
    EXPECT_TRUE(device.EmLinha(1));
}

// The fake port keeps one entry per write, which shows the boundaries a terminal would hide.
// Without a chunk size the ten bytes go out whole; with 4 they go as 4, 4 and 2. The empty text
// adds no entry, so it causes no write.
TEST(FiscDeviceChunks, EveryChunkGoesSeparatelyToThePort) {
    test::FakeSerialState state;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock(),
                       std::make_unique<test::FakeSerialPort>(state),
                       CreateTcpSocket(test::TestMonotonicClock())};
    device.SetPorta("COM2");
    device.Ativar();
    device.EnviaString("0123456789");
    device.SetSendBytesCount(4);
    device.EnviaString("0123456789");
    device.EnviaString("");
    EXPECT_EQ(state.sent, (std::vector<std::string>{"0123456789", "0123", "4567", "89"}));
}

}  // namespace
}  // namespace zorv
