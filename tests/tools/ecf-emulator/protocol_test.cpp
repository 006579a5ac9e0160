// The emulator's protocol side, spoken with frames written by hand over its pseudo-terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "ecf-emulator/tcp_transport.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

TEST(Protocol, StatusFramesWrittenByHandAreAcknowledgedWithTheStatusBytes) {
    EmulatorHarness printer("mp4000");
    printer.host().Write("\x02\x04\x00\x1b\x13\x2e\x00"s);
    EXPECT_EQ(printer.host().Read(3, 2000), "\x06\x00\x00"s);
    printer.host().Write("\x02\x04\x00\x1c\x13\x2f\x00"s);
    EXPECT_EQ(printer.host().Read(5, 2000), "\x06\x00\x00\x00\x00"s);
    EXPECT_EQ(printer.host().Drain(100), "");
}

TEST(Protocol, ABadChecksumIsRefusedWithNak) {
    EmulatorHarness printer("mp4000");
    printer.host().Write("\x02\x04\x00\x1b\x13\x2f\x00"s);
    EXPECT_EQ(printer.host().Read(1, 2000), "\x15");
    EXPECT_EQ(printer.host().Drain(100), "");
}

TEST(Protocol, AnUnknownCommandGetsCommandDoesNotExist) {
    EmulatorHarness printer("mp4000");
    HostReply reply = printer.Command("\x7f");
    EXPECT_EQ(reply.ack, 6);
    EXPECT_EQ(reply.st1, 0x04);
    EXPECT_EQ(reply.st3, 1);
}

TEST(Protocol, Mp4000AnswersTheVariantProbeWithTheExtendedProtocol) {
    EmulatorHarness printer("mp4000");
    HostReply version = printer.Command("#\x29", 3);  // register 41
    EXPECT_EQ(version.st1 | version.st2, 0);
    EXPECT_EQ(BcdDigits(version.payload), "010300");
    std::string subModel = printer.Register(60, 42);
    ASSERT_EQ(subModel.size(), 42u);
    EXPECT_NE(subModel.substr(15, 20).find("TH "), std::string::npos);
}

TEST(Protocol, Mp20RefusesExtendedFramesRegistersAndSubcommandsWithTheStatusAlone) {
    EmulatorHarness printer("mp20");
    // The probe: the status request in the extended protocol, sent three times, is refused.
    for (int attempt = 0; attempt < 3; ++attempt) {
        printer.host().Write("\x02\x04\x00\x1c\x13\x2f\x00"s);
        EXPECT_EQ(printer.host().Read(1, 2000), "\x15");
    }
    // The same request in the plain protocol is answered with two status bytes.
    printer.host().Write("\x02\x04\x00\x1b\x13\x2e\x00"s);
    EXPECT_EQ(printer.host().Read(3, 2000), "\x06\x00\x00"s);
    // Registers and sub-commands of the newer firmware are acknowledged and refused with the
    // status bytes alone: "tipo de parâmetro inválido" (ST2 bit 7), no payload.
    struct Caso {
        std::string cmd;
        int replyBytes;
    };
    for (const Caso& c : {Caso{"#\x29", 3}, Caso{"#\x28", 20}, Caso{"#\x3c", 42},
                          Caso{"#\x31", 620}, Caso{">I", 0}, Caso{">@", 0}}) {
        HostReply refused = printer.host().Command(c.cmd, false, c.replyBytes, 500);
        EXPECT_EQ(refused.ack, 6) << c.cmd;
        EXPECT_EQ(refused.raw, "\x00\x80"s) << c.cmd;
    }
    HostReply mfdReading = printer.host().Command(">ED010324020324", false, -1, 500);
    EXPECT_EQ(mfdReading.st2, 0x80);
    EXPECT_TRUE(mfdReading.payload.empty());
    // Register 1 gives the version of the old protocol.
    EXPECT_EQ(BcdDigits(printer.host().Command("#\x01", false, 2).payload), "0320");
    // Commands of the extended printers do not exist.
    EXPECT_EQ(printer.host().Command("W", false).st1, 0x04);  // status only
}

TEST(Protocol, APrintingCommandIsAnsweredOnlyWhenThePrintEndsAndPollsWaitForIt) {
    EmulatorHarness printer("mp4000");
    printer.Stop();
    printer.options.printMs = 400;
    printer.Start();

    printer.host().Write(BuildFrame(std::string(1, '\0'), true));  // AbreCupom
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    // The host polls the status while the printer prints: acknowledged at once...
    printer.host().Write(BuildFrame("\x13", true));
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    // ...but nothing else is said before the print is over.
    EXPECT_EQ(printer.host().Read(1, 150), "");
    // Then the coupon's reply, and the poll's reply with the coupon-open bit.
    EXPECT_EQ(printer.host().Read(8, 3000), "\x00\x00\x00\x00\x02\x00\x00\x00"s);
}

TEST(Protocol, AVariableReplyCarriesTheStatusFirstAndEndsWithEtx) {
    EmulatorHarness printer("mp4000");
    HostReply x = printer.Command("E", -1);  // Leitura X as text
    ASSERT_GE(x.raw.size(), 6u);
    EXPECT_EQ(x.raw.substr(0, 4), "\0\0\0\0"s);
    EXPECT_EQ(x.raw.back(), '\x03');
    EXPECT_NE(x.payload.find("LEITURA X"), std::string::npos);
    EXPECT_NE(x.payload.find("\r\n"), std::string::npos);
}

TEST(Protocol, TheLinkPointsAtTheTerminalWhileRunningAndIsRemovedAfterwards) {
    zorv::test::ScratchDir dir;
    EmulatorOptions options;
    options.link = dir.File("ttyECF");
    options.printMs = 20;
    {
        EmulatorHarness printer(options, At(2024, 3, 11));
        HostLink viaLink(options.link);
        viaLink.Write("\x02\x04\x00\x1b\x13\x2e\x00"s);
        EXPECT_EQ(viaLink.Read(3, 2000), "\x06\x00\x00"s);
    }
    struct stat st {};
    EXPECT_NE(::lstat(options.link.c_str(), &st), 0);
}

TEST(Protocol, AnExistingFileIsNeverReplacedByTheLink) {
    zorv::test::ScratchDir dir;
    dir.Write("precious", "data");
    EmulatorOptions options;
    options.link = dir.File("precious");
    FixedClock clock(At(2024, 3, 11));
    EXPECT_THROW(Emulator(options, clock), std::runtime_error);
    EXPECT_EQ(dir.Read("precious"), "data");
}

TEST(Protocol, ServesOverTcpOnTheLoopback) {
    EmulatorOptions options;
    options.tcp = "127.0.0.1:0";
    options.printMs = 20;
    EmulatorHarness printer(options, At(2024, 3, 11));
    int port = printer.running->TcpPort();
    HostLink tcp("127.0.0.1", port);
    HostReply reply = tcp.Command("\x13", true);
    EXPECT_EQ(reply.ack, 6);
    EXPECT_EQ(reply.raw, "\0\0\0\0"s);
}

TEST(Protocol, HostPortDefaultsToTheLoopback) {
    std::string host;
    int port = 0;
    ParseHostPort("9100", host, port);
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 9100);
    ParseHostPort("0.0.0.0:4000", host, port);
    EXPECT_EQ(host, "0.0.0.0");
    EXPECT_EQ(port, 4000);
    EXPECT_THROW(ParseHostPort("host:port", host, port), std::invalid_argument);
    EXPECT_THROW(ParseHostPort("70000", host, port), std::invalid_argument);
}

}  // namespace
}  // namespace zorv::emulator::test
