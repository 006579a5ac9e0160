// Faults of the emulated printer, set through the control file, the command line and the API.
#include <chrono>

#include <gtest/gtest.h>

#include "ecf-emulator/emulator_options.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// STX, the length 4 with its low byte first, then ESC, the command 0x13 and their sum 0x1B + 0x13
// = 0x2E in two bytes. The length counts what follows it. The s suffix is needed because of the
// zeros inside.
const std::string kStatusPlain = "\x02\x04\x00\x1b\x13\x2e\x00"s;
const std::string kOpen(1, '\0');

// Tells the tests whether an opening was carried out: the number is 000000 on a fresh printer and
// 000001 after the first coupon. It sends a frame itself, so it counts towards armed faults.
std::string Coo(EmulatorHarness& printer) {
    return BcdDigits(printer.Command("\x1e", 3).payload);
}

// Both refused frames use up the count, so the third, which reads the COO, is answered and shows
// that neither opening ran.
TEST(Faults, NakRefusesTheNextFramesWithoutRunningThem) {
    EmulatorHarness printer("mp4000");
    printer.Control("nak 2\n");
    EXPECT_EQ(printer.Command(kOpen).ack, 0x15);
    EXPECT_EQ(printer.Command(kOpen).ack, 0x15);
    EXPECT_EQ(Coo(printer), "000000");
    EXPECT_EQ(printer.Command(kOpen).st1, 0);
    EXPECT_EQ(Coo(printer), "000001");
}

TEST(Faults, IgnoreLeavesTheNextFramesUnanswered) {
    EmulatorHarness printer("mp4000");
    printer.Control("ignore 1");
    // Written raw, because Command() would wait its 3 seconds for the acknowledge, where 300 ms
    // are enough to show the silence.
    printer.host().Write(kStatusPlain);
    EXPECT_EQ(printer.host().Read(1, 300), "");
    printer.host().Write(kStatusPlain);
    EXPECT_EQ(printer.host().Read(3, 2000), "\x06\x00\x00"s);
}

TEST(Faults, GarbageSendsAnotherByteInsteadOfTheAcknowledge) {
    EmulatorHarness printer("mp4000");
    printer.Control("garbage 1");
    EXPECT_EQ(printer.Command(kOpen).ack, 0xA5);
    // Command() stops reading at a byte that is not ACK, so a reply sent after it would still be
    // waiting in the line.
    EXPECT_EQ(printer.host().Drain(100), "");
    EXPECT_EQ(Coo(printer), "000000");
}

TEST(Faults, CutSendsHalfTheReplyOfACommandThatRan) {
    EmulatorHarness printer("mp4000");
    printer.Control("cut 1");
    printer.host().Write(BuildFrame("\x1e", true));  // COO: 3 bytes and 4 status bytes
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    // Half of 3 + 4 = 7 bytes, rounded down. The acknowledge is sent whole and is not counted.
    EXPECT_EQ(printer.host().Drain(200).size(), 3u);
    printer.Control("cut 1");
    printer.host().Write(BuildFrame(kOpen, true));
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    // Opening has no payload, so its reply is the 4 status bytes and half of it is 2.
    EXPECT_EQ(printer.host().Drain(200).size(), 2u);
    EXPECT_EQ(Coo(printer), "000001");  // the coupon was opened all the same
}

// Low paper is a warning: it sets 0x40 in ST1 while ST3 stays 0 and the coupon gets its number.
TEST(Faults, PaperLowIsReportedAndTheCommandStillRuns) {
    EmulatorHarness printer("mp4000");
    printer.Control("paper low");
    HostReply open = printer.Command(kOpen);
    EXPECT_EQ(open.st1, 0x40);
    EXPECT_EQ(open.st3, 0);
    EXPECT_EQ(Coo(printer), "000001");
    printer.Control("paper ok");
    // With the paper bit gone, the 0x02 left is the coupon opened above.
    EXPECT_EQ(printer.Command("\x13").st1, 0x02);
}

// The refusal shows as 0x80 in ST1 and as code 11 in ST3, with ST2 at 0. Status and COO requests
// print nothing and are still answered.
TEST(Faults, PaperOutRefusesPrintingUntilPaperIsBack) {
    EmulatorHarness printer("mp4000");
    printer.Control("paper out");
    HostReply open = printer.Command(kOpen);
    EXPECT_EQ(open.st1, 0x80);
    EXPECT_EQ(open.st2, 0);
    EXPECT_EQ(open.st3, 11);
    EXPECT_EQ(printer.Command("\x13").st1, 0x80);
    EXPECT_EQ(Coo(printer), "000000");
    // The plain protocol sees the end-of-paper bit alone.
    EXPECT_EQ(printer.host().Command(kOpen, false).raw, "\x80\x00"s);
    printer.Control("paper ok");
    EXPECT_EQ(printer.Command(kOpen).st1, 0);
}

// An open coupon does not exempt its items from the paper check, and the refused item can be sent
// again once paper is back.
TEST(Faults, PaperOutRefusesAnItemOfAnOpenCoupon) {
    EmulatorHarness printer("mp4000");
    ASSERT_EQ(printer.Command(kOpen).st1, 0);
    printer.Control("paper out");
    HostReply item = printer.Command(SaleC("789", "ARROZ", "01", "1000", "00000100", "0000"));
    // Masked, because ST1 can carry other bits while a coupon is open.
    EXPECT_EQ(item.st1 & 0x80, 0x80);
    EXPECT_EQ(item.st3, 11);
    printer.Control("paper ok");
    EXPECT_EQ(printer.Command(SaleC("789", "ARROZ", "01", "1000", "00000100", "0000")).st1, 0);
}

// The delay falls between the acknowledge and the status: 150 ms after the first nothing more has
// come, and the status follows later.
TEST(Faults, ASlowPrinterAcknowledgesAtOnceAndRepliesLate) {
    EmulatorHarness printer("mp4000");
    printer.Control("slow 400");
    printer.host().Write(kStatusPlain);
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    EXPECT_EQ(printer.host().Read(2, 150), "");
    EXPECT_EQ(printer.host().Read(2, 3000), "\x00\x00"s);
    printer.Control("reset");
    printer.host().Write(kStatusPlain);
    // The 300 ms allowed are shorter than the old delay of 400, so this passes only if "reset"
    // removed it.
    EXPECT_EQ(printer.host().Read(3, 300), "\x06\x00\x00"s);
}

// Frames are counted from 1, and a refused one counts too: the NAK is frame 2, so the COO request
// is frame 3 and the late answer falls on frame 4. Both faults come from one control file, a line
// each.
TEST(Faults, AFaultArmedForTheKthFrameHitsThatFrameOnly) {
    EmulatorHarness printer("mp4000");
    printer.Control("at 2 nak\nat 4 late 400");
    EXPECT_EQ(printer.Command("\x13").ack, 0x06);    // frame 1
    EXPECT_EQ(printer.Command(kOpen).ack, 0x15);     // frame 2: refused, not run
    EXPECT_EQ(Coo(printer), "000000");               // frame 3
    printer.host().Write(BuildFrame("\x13", true));  // frame 4: acknowledged, answered late
    EXPECT_EQ(printer.host().Read(1, 2000), "\x06");
    EXPECT_EQ(printer.host().Read(4, 150), "");
    // The request has no payload, so the late reply is the 4 status bytes of the extended
    // protocol.
    EXPECT_EQ(printer.host().Read(4, 3000).size(), 4u);
    EXPECT_EQ(printer.Command(kOpen).ack, 0x06);  // frame 5: nothing armed
}

// The silence looks alike to the host from the second frame on; what differs is whether the first
// one ran. After "reset" the COO tells: 000000 when the printer died before the frame, 000001 when
// it died after it.
TEST(Faults, APrinterDyingBeforeOrAfterAFrameAnswersNothingMoreUntilReset) {
    struct Caso {
        const char* linha;
        const char* coo;  // the coupon was opened only when the frame was carried out
        // What the first read must return: nothing, or the acknowledge alone.
        const char* ack;
    };
    for (const Caso& c :
         {Caso{"at 1 die-before", "000000", ""}, Caso{"at 1 die-after", "000001", "\x06"}}) {
        // A new printer for each case, so that the COO starts at zero and the frame count at 1.
        EmulatorHarness printer("mp4000");
        printer.Control(c.linha);
        printer.host().Write(BuildFrame(kOpen, true));
        EXPECT_EQ(printer.host().Read(1, 500), c.ack) << c.linha;
        EXPECT_EQ(printer.host().Drain(300), "") << c.linha;  // no reply
        printer.host().Write(BuildFrame("\x13", true));
        EXPECT_EQ(printer.host().Read(1, 300), "") << c.linha;  // dead
        printer.Control("reset");
        EXPECT_EQ(Coo(printer), c.coo) << c.linha;
    }
}

// Unlike a NAK armed for one frame, the paper state stays as set: frames 2 and 3 are both refused,
// and the COO stays at zero.
TEST(Faults, PaperRunningOutAtTheKthFrameStaysOut) {
    EmulatorHarness printer("mp4000");
    printer.Control("at 2 paper out");
    EXPECT_EQ(printer.Command("\x13").st1 & 0x80, 0);
    EXPECT_EQ(printer.Command(kOpen).st1 & 0x80, 0x80);
    EXPECT_EQ(printer.Command(kOpen).st1 & 0x80, 0x80);
    EXPECT_EQ(Coo(printer), "000000");
}

// Of the six lines one is a comment, one is good and four are bad. The bad ones are gathered in a
// single report that quotes each, and "paper low" works although a bad line stands before it. "at
// 0" is bad because frames count from 1.
TEST(Faults, ABadControlLineIsReportedAndTheOthersApplied) {
    EmulatorHarness printer("mp4000");
    printer.Control("# comment\nnak x\npaper low\nfly away\nat 0 nak\nat 2 fly\n");
    EXPECT_EQ(printer.Command("\x13").st1, 0x40);
    // The control file is removed once it has been taken.
    EXPECT_FALSE(printer.dir_.Exists("control"));
    auto errors = printer.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"nak x\""), std::string::npos);
    EXPECT_NE(errors[0].find("\"fly away\""), std::string::npos);
    EXPECT_NE(errors[0].find("\"at 0 nak\""), std::string::npos);
    EXPECT_NE(errors[0].find("\"at 2 fly\""), std::string::npos);
}

// The faults wear off differently: "--nak 1" takes the first frame and "2 garbage" the second,
// while low paper is a state and still shows in the third.
TEST(Faults, TheCommandLineSetsTheFirstFaults) {
    EmulatorOptions options =
        ParseOptions({"--nak", "1", "--paper-low", "--print-ms", "5", "--at", "2 garbage"});
    EmulatorHarness printer(options, At(2024, 3, 11));
    EXPECT_EQ(printer.host().Command("\x13", true).ack, 0x15);
    EXPECT_EQ(printer.host().Command("\x13", true).ack, 0xA5);
    EXPECT_EQ(printer.host().Command("\x13", true).st1, 0x40);
    EXPECT_THROW(ParseOptions({"--at", "x nak"}), std::invalid_argument);
}

TEST(Options, EveryOptionIsReadAndMistakesAreExplained) {
    EmulatorOptions o = ParseOptions(
        {"--link",      "/tmp/ttyECF", "--model",   "mp20",      "--state", "s.json", "--paper",
         "p.txt",       "--print-ms",  "50",        "--control", "c",       "--nak",  "1",
         "--ignore",    "2",           "--garbage", "3",         "--cut",   "4",      "--paper-low",
         "--paper-out", "--slow",      "5",         "--verbose"});
    EXPECT_EQ(o.link, "/tmp/ttyECF");
    EXPECT_EQ(o.model, "mp20");
    EXPECT_EQ(o.state, "s.json");
    EXPECT_EQ(o.paper, "p.txt");
    EXPECT_EQ(o.printMs, 50);
    EXPECT_EQ(o.control, "c");
    // The five options were given 1 to 5, so the sum is 15.
    EXPECT_EQ(o.nak + o.ignore + o.garbage + o.cut + o.slowMs, 15);
    EXPECT_TRUE(o.paperLow && o.paperOut && o.verbose);
    EXPECT_EQ(ParseOptions({}).model, "mp4000");
    EXPECT_EQ(ParseOptions({}).printMs, 200);
    EXPECT_EQ(ParseOptions({"--tcp", "9100"}).tcp, "9100");

    // An unknown option, a missing value, an unknown model, a negative count, a value that is no
    // number, and a device link together with a TCP port.
    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},     {"--link"},          {"--model", "mp9"},
        {"--nak", "-1"}, {"--print-ms", "x"}, {"--link", "a", "--tcp", "1"}};
    for (const auto& args : wrong) EXPECT_THROW(ParseOptions(args), std::invalid_argument);
}

}  // namespace
}  // namespace zorv::emulator::test
