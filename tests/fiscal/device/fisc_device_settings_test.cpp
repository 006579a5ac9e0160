// Port names, setters and the settings text of the device: no channel is opened here except
// a fake serial port for the settings that must reach an open port at once.
#include <gtest/gtest.h>

#include <memory>

#include "fiscal/device/fake_serial_port.h"
#include "fiscal/device/fisc_device.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

// Checks how TFiscDevice classifies a port name, guards and normalises its setters, writes and
// reads its settings as one line of text, and copies them to another device. Each test builds its
// own device on scripted UI services and the test clock. Tests that must see what reaches the line
// inject a FakeSerialPort, which records into a FakeSerialState owned by the test; the state is
// declared before the device so that it outlives the port. KindOf folds the device's port
// predicates into one value for the table of names.
enum class Kind { TCP, Serial, Hooks, File, TxtFile };

// The order of the questions matters: a plain file is the fallback once TCP, serial and hooks have
// said no, and the TXT test only splits that remainder in two.
Kind KindOf(const TFiscDevice& device) {
    if (device.IsTCPPort()) return Kind::TCP;
    if (device.IsSerialPort()) return Kind::Serial;
    if (device.IsHookPort()) return Kind::Hooks;
    return device.IsTXTFilePort() ? Kind::TxtFile : Kind::File;
}

TEST(FiscDevicePorta, NamesDecideTheKindOfChannel) {
    struct Case {
        const char* name;
        const char* stored;
        Kind kind;
    };
    // Short COM and LPT names are stored in upper case, so "com2" becomes "COM2" and "lpt1"
    // becomes "LPT1". The other names keep their spelling, because upper-casing a path such as
    // "/dev/ttyUSB0" would name another file. The kind is still found without regard to case:
    // "tcp:" and "TCP:" both give TCP, and "saida.TXT" is a text file just like "cupom.txt".
    const Case cases[] = {
        {"com2", "COM2", Kind::Serial},
        {"COM1", "COM1", Kind::Serial},
        {"\\\\.\\COM10", "\\\\.\\COM10", Kind::Serial},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", Kind::Serial},
        {"tcp:192.168.0.10", "tcp:192.168.0.10", Kind::TCP},
        {"TCP:impressora:9101", "TCP:impressora:9101", Kind::TCP},
        {"usb", "usb", Kind::Hooks},
        {"DLL", "DLL", Kind::Hooks},
        {"dll:bema", "dll:bema", Kind::Hooks},
        {"lpt1", "LPT1", Kind::File},
        {"C:\\Zorv\\saida.TXT", "C:\\Zorv\\saida.TXT", Kind::TxtFile},
        {"/tmp/cupom.txt", "/tmp/cupom.txt", Kind::TxtFile},
        {"/tmp/cupom.prn", "/tmp/cupom.prn", Kind::File},
    };
    for (const Case& c : cases) {
        // A new device for each row, so that no port name carries over from the row before.
        test::ScriptedUIServices ui;
        TFiscDevice device{ui, test::TestMonotonicClock()};
        device.SetPorta(c.name);
        EXPECT_EQ(device.Porta(), c.stored) << c.name;
        EXPECT_EQ(KindOf(device), c.kind) << c.name;
    }
}

TEST(FiscDevicePorta, HookTestAcceptsAnyPieceOfUsbDll) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("B|D");  // a piece of "USB|DLL": the hooks, as the rule is written
    EXPECT_TRUE(device.IsHookPort());
    // "USX" begins like "USB" but is not a contiguous piece of "USB|DLL", so it falls through to
    // the file kind.
    device.SetPorta("USX");
    EXPECT_TRUE(device.IsFilePort());
}

TEST(FiscDevicePorta, CannotChangeWhileActiveButSameNameIsAccepted) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // With the hook port the device can become active without a real channel, and no hook has to
    // be set for it.
    device.SetPorta("USB");
    device.Ativar();
    ASSERT_TRUE(device.Ativo());
    device.SetPorta("USB");  // unchanged: nothing happens
    // A try block instead of EXPECT_THROW, because the text of the message is checked as well.
    // FAIL() is reached only when the setter does not throw.
    try {
        device.SetPorta("COM2");
        FAIL() << "a troca de porta com o dispositivo ativo deveria falhar";
    } catch (const EFiscDeviceErro& e) {
        EXPECT_STREQ(e.what(), "Não é possível mudar a Porta com o Dispositivo Ativo");
    }
    // A refused change must leave the old name in place, since the device is still active on it.
    EXPECT_EQ(device.Porta(), "USB");
    // The lock lasts only while the device is active: the change refused above goes through once
    // it is closed.
    device.Desativar();
    device.SetPorta("COM2");
    EXPECT_EQ(device.Porta(), "COM2");
}

TEST(FiscDevicePorta, AtivarWithoutPortaRaises) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    try {
        device.Ativar();
        FAIL();
    } catch (const EFiscDeviceErro& e) {
        EXPECT_STREQ(e.what(), "Porta não definida");
    }
    // A failed activation must not leave the device marked as active.
    EXPECT_FALSE(device.Ativo());
}

// The device counts the time-out in seconds, while the serial port and the socket receive
// milliseconds: 5 becomes 5000. Outside TCP, values below one second are raised to one; TCP takes
// zero as given.
TEST(FiscDeviceTimeOut, SerialRaisesToOneAndSetsSendTimeoutTcpKeepsValue) {
    test::FakeSerialState state;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock(),
                       std::make_unique<test::FakeSerialPort>(state),
                       CreateTcpSocket(test::TestMonotonicClock())};
    // Three seconds is the value of a device nobody has configured.
    EXPECT_EQ(device.TimeOut(), 3);
    device.SetPorta("COM1");
    // Zero is raised to 1 and reaches the port as 1000 ms, although the port was never opened.
    device.SetTimeOut(0);
    EXPECT_EQ(device.TimeOut(), 1);
    EXPECT_EQ(state.sendTimeout, 1000);
    device.SetTimeOut(5);
    EXPECT_EQ(state.sendTimeout, 5000);

    device.SetPorta("TCP:127.0.0.1");
    // The same zero that became 1 on the serial port stays 0 here, both in the device and in the
    // socket.
    device.SetTimeOut(0);
    EXPECT_EQ(device.TimeOut(), 0);
    EXPECT_EQ(device.Socket().ConnectionTimeout(), 0);
    device.SetTimeOut(7);
    EXPECT_EQ(device.Socket().ConnectionTimeout(), 7000);

    device.SetPorta("LPT1");
    // A negative value on a printer port is raised to the same minimum of 1 as on a serial one.
    device.SetTimeOut(-4);
    EXPECT_EQ(device.TimeOut(), 1);
}

TEST(FiscDeviceSettings, OutOfRangeValuesAreRefusedKeepingTheOldOne) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // 19200 differs from the default 9600, so a refusal that fell back to the default instead of
    // keeping the old value would show.
    device.SetBaud(19200);
    // 49 and 4000001 lie one step outside each end of the range; zero and a negative number must
    // be refused in the same way.
    for (int bad : {49, 4000001, 0, -9600}) {
        try {
            device.SetBaud(bad);
            FAIL() << bad;
        } catch (const EFiscDeviceErro& e) {
            EXPECT_STREQ(e.what(),
                         "Valor deve estar na faixa de 50 a 4000000.\n"
                         "Normalmente os equipamentos Seriais utilizam: 9600");
        }
    }
    EXPECT_EQ(device.Baud(), 19200);
    // Both ends belong to the range: neither call may throw.
    device.SetBaud(50);
    device.SetBaud(4000000);
    EXPECT_EQ(device.Baud(), 4000000);

    // 7 is not the default of 8, so the check after the loop can tell a kept value from a reset
    // one.
    device.SetData(7);
    // The neighbours of the accepted range 5 to 8.
    for (int bad : {4, 9}) {
        try {
            device.SetData(bad);
            FAIL() << bad;
        } catch (const EFiscDeviceErro& e) {
            EXPECT_STREQ(e.what(),
                         "Valor deve estar na faixa de 5 a 8.\n"
                         "Normalmente os equipamentos Seriais utilizam: 7 ou 8");
        }
    }
    EXPECT_EQ(device.Data(), 7);
}

// The two flow flags are views of the one handshake value, so at most one of them is true. Setting
// a flag selects its handshake; clearing it acts only if that handshake is the current one.
TEST(FiscDeviceSettings, HandShakeAndFlowFlagsFollowEachOther) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    EXPECT_TRUE(device.HardFlow());
    EXPECT_FALSE(device.SoftFlow());

    // Turning software flow on replaces RTS/CTS, which is why the hardware flag drops without
    // being touched.
    device.SetSoftFlow(true);
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsXON_XOFF);
    EXPECT_FALSE(device.HardFlow());

    device.SetHardFlow(false);  // not RTS/CTS: left alone
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsXON_XOFF);

    device.SetHardFlow(true);
    device.SetSoftFlow(false);  // not XON/XOFF: left alone
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsRTS_CTS);
    // Now the cleared flag matches the current handshake, so the handshake goes back to none.
    device.SetHardFlow(false);
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsNenhum);

    // DTR/DSR is a handshake of its own that neither flag reports.
    device.SetHandShake(TFiscHandShake::hsDTR_DSR);
    EXPECT_FALSE(device.HardFlow());
    EXPECT_FALSE(device.SoftFlow());
}

TEST(FiscDeviceSettings, LineSettingsReachAnOpenPortAtOnce) {
    test::FakeSerialState state;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock(),
                       std::make_unique<test::FakeSerialPort>(state),
                       CreateTcpSocket(test::TestMonotonicClock())};
    device.SetBaud(4800);  // closed port: nothing is configured
    EXPECT_EQ(state.configCalls, 0);

    device.SetPorta("COM1");
    device.Ativar();
    // Opening configures the line once, with the 4800 that was set while the port was closed, and
    // purges it once. From here on each setter has to reach the port without a new activation.
    EXPECT_EQ(state.configCalls, 1);
    EXPECT_EQ(state.baud, 4800);
    EXPECT_EQ(state.purgeCalls, 1);

    device.SetParity(TFiscSerialParity::pEven);
    EXPECT_EQ(state.parity, 'E');
    // The port receives a code and not a number of stop bits: one and a half stop bits arrive as
    // 1.
    device.SetStop(TFiscSerialStop::s1eMeio);
    EXPECT_EQ(state.stopCode, 1);
    device.SetData(7);
    EXPECT_EQ(state.dataBits, 7);
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    EXPECT_TRUE(state.hardFlow);
    EXPECT_TRUE(state.rts);
    // Changing the handshake must also withdraw the former one: hardware flow goes off while the
    // DTR line goes on.
    device.SetHandShake(TFiscHandShake::hsDTR_DSR);
    EXPECT_FALSE(state.hardFlow);
    EXPECT_TRUE(state.dtr);
    device.SetSoftFlow(true);
    EXPECT_TRUE(state.softFlow);
}

TEST(FiscDeviceSettings, FailedSerialOpenClosesThePortAndStaysInactive) {
    test::FakeSerialState state;
    // Makes the fake port refuse to open, so that the clean-up path of Ativar runs.
    state.failOpen = true;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock(),
                       std::make_unique<test::FakeSerialPort>(state),
                       CreateTcpSocket(test::TestMonotonicClock())};
    device.SetPorta("COM3");
    try {
        device.Ativar();
        FAIL();
    } catch (const EFiscDeviceErro& e) {
        EXPECT_EQ(e.Codigo(), 13);
        EXPECT_STREQ(e.what(), "Erro ao abrir a porta COM3");
    }
    EXPECT_FALSE(device.Ativo());
    EXPECT_EQ(state.closeCalls, 2);  // before opening, and after the failure
    // The port must be left raising exceptions after the failure, or later errors on it would pass
    // in silence.
    EXPECT_TRUE(device.Serial().RaiseExcept());
}

TEST(FiscDeviceParams, TextOfTheSettings) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // With false the text carries the settings even at their defaults. With true those still at
    // the default are left out, so an untouched device gives an empty text.
    EXPECT_EQ(device.ParamsTexto(false),
              "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0");
    EXPECT_EQ(device.ParamsTexto(true), "");

    device.SetBaud(115200);
    device.SetStop(TFiscSerialStop::s1eMeio);
    device.SetHandShake(TFiscHandShake::hsRTS_CTS);
    device.SetMaxBandwidth(960);
    // DATA and PARITY are missing because they still hold 8 and N. One and a half stop bits are
    // written with a decimal comma, and the flow flag follows the handshake it belongs to.
    EXPECT_EQ(device.ParamsTexto(true),
              "BAUD=115200 STOP=1,5 HANDSHAKE=RTS/CTS HARDFLOW MAXBANDWIDTH=960");
    // Replaces RTS/CTS, so the text below must show SOFTFLOW and no longer HARDFLOW.
    device.SetSoftFlow(true);
    device.SetParity(TFiscSerialParity::pSpace);
    EXPECT_EQ(device.ParamsTexto(false),
              "BAUD=115200 DATA=8 PARITY=S STOP=1,5 HANDSHAKE=XON/XOFF SOFTFLOW MAXBANDWIDTH=960");
}

TEST(FiscDeviceParams, AtribuiParamsTexto) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // Set away from the default on purpose: the text below has no DATA, and the value must come
    // back as 8 instead of staying 5.
    device.SetData(5);
    device.AtribuiParamsTexto("BAUD=19200 PARITY=E STOP=2 HARDFLOW");
    EXPECT_EQ(device.Baud(), 19200);
    EXPECT_EQ(device.Parity(), TFiscSerialParity::pEven);
    EXPECT_EQ(device.Stop(), TFiscSerialStop::s2);
    EXPECT_EQ(device.Data(), 8);
    // HARDFLOW alone, without a HANDSHAKE entry, is enough to select RTS/CTS.
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsRTS_CTS);

    // Lower case, blanks around "=", unknown values: defaults come back, bad numbers are kept.
    device.AtribuiParamsTexto(
        "  baud = abc parity=x data = 7 stop=1,5 handshake=dtr/dsr maxbandwidth=300 ");
    // "abc" is no number: the result is the default 9600 and not the 19200 left by the previous
    // text.
    EXPECT_EQ(device.Baud(), 9600);
    EXPECT_EQ(device.Parity(), TFiscSerialParity::pNone);
    EXPECT_EQ(device.Data(), 7);
    EXPECT_EQ(device.Stop(), TFiscSerialStop::s1eMeio);
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsDTR_DSR);
    EXPECT_EQ(device.MaxBandwidth(), 300);

    device.AtribuiParamsTexto("SOFTFLOW HANDSHAKE=QUALQUER");
    // An unknown handshake name does not cancel the SOFTFLOW flag given in the same text.
    EXPECT_EQ(device.HandShake(), TFiscHandShake::hsXON_XOFF);
    EXPECT_EQ(device.MaxBandwidth(), 300);  // not in the text: kept

    // Round trip of a text the device wrote itself.
    TFiscDevice other{ui, test::TestMonotonicClock()};
    other.SetBaud(38400);
    other.SetParity(TFiscSerialParity::pOdd);
    other.SetData(7);
    other.SetHandShake(TFiscHandShake::hsRTS_CTS);
    // The full form is needed for the round trip: it contains MAXBANDWIDTH=0, which replaces the
    // 300 this device still holds. A text without that entry would keep the 300 and the comparison
    // would fail.
    device.AtribuiParamsTexto(other.ParamsTexto(false));
    EXPECT_EQ(device.ParamsTexto(false), other.ParamsTexto(false));
}

TEST(FiscDeviceParams, AtribuiParamsTextoRefusesDataOutOfRange) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // The text goes through the same range check as SetData, so 9 raises an error and the 8 stays.
    EXPECT_THROW(device.AtribuiParamsTexto("DATA=9"), EFiscDeviceErro);
    EXPECT_EQ(device.Data(), 8);
}

TEST(FiscDeviceAssign, CopiesSettingsButNotPortOrState) {
    test::ScriptedUIServices ui;
    TFiscDevice source{ui, test::TestMonotonicClock()};
    source.SetBaud(2400);
    source.SetData(7);
    source.SetParity(TFiscSerialParity::pMark);
    source.SetStop(TFiscSerialStop::s2);
    source.SetMaxBandwidth(100);
    source.SetSendBytesCount(16);
    source.SetSendBytesInterval(5);
    source.SetHandShake(TFiscHandShake::hsDTR_DSR);
    source.SetProcessMessages(false);
    std::string sent;
    // The hook writes to a local of the test, declared before the copy so that it is still alive
    // whenever the copy calls the hook.
    source.SetHookEnviaString([&](const std::string& cmd) { sent = cmd; });
    source.SetHookLeString([](int, int, std::string& part) { part = "x"; });
    // Port and time-out get values other than those of a new device, so that copying them by
    // mistake would show below.
    source.SetPorta("COM4");
    source.SetTimeOut(9);

    TFiscDevice copy{ui, test::TestMonotonicClock()};
    copy.Assign(source);
    // One comparison of the full text covers speed, data bits, parity, stop bits, handshake and
    // bandwidth; the settings that are not in the text are checked one by one.
    EXPECT_EQ(copy.ParamsTexto(false), source.ParamsTexto(false));
    EXPECT_EQ(copy.SendBytesCount(), 16);
    EXPECT_EQ(copy.SendBytesInterval(), 5);
    EXPECT_FALSE(copy.ProcessMessages());
    EXPECT_EQ(copy.Porta(), "");
    EXPECT_EQ(copy.TimeOut(), 3);

    // The hooks were copied too: with its own hook port, the copy sends through the source's
    // lambda and reads the "x" of the other one.
    copy.SetPorta("USB");
    copy.EnviaString("abc");
    EXPECT_EQ(sent, "abc");
    EXPECT_EQ(copy.LeByte(10), 'x');
}

}  // namespace
}  // namespace zorv
