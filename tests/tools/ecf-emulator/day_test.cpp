// The fiscal day: Z reduction and the blocked printer after it, a Z left from an earlier day,
// Leitura X, fiscal-memory and detail-tape readings, and the settings of the day.
#include <gtest/gtest.h>

#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// A single zero byte, given by count because a string made from the plain literal "\0" would end
// at the zero and come out empty.
const std::string kOpen(1, '\0');

// The status fields are joined with OR, so one nonzero bit in any of them fails the check; 6 is
// the ACK byte. The expectations do not stop the test, and `what` names the step that failed.
void Ok(const HostReply& reply, const std::string& what) {
    EXPECT_EQ(reply.ack, 6) << what;
    EXPECT_EQ(reply.st1 | reply.st2 | reply.st3, 0) << what;
}

// Runs a whole coupon with one item and a payment of the same amount: the eight price digits, two
// of them decimals, are widened to fourteen with six zeros. "00000200" is 2,00 and adds 200 to the
// day's totals. The s suffixes keep the list's elements std::string, since a braced list of mixed
// types would not compile here.
void SellCoupon(EmulatorHarness& printer, const std::string& price8 = "00000200") {
    for (const auto& step : {kOpen, SaleC("1", "A", "01", "0001", price8), " a00000000000000"s,
                             "H01" + std::string("000000") + price8, "\""s})
        Ok(printer.Command(step), "coupon step");
}

TEST(Day, AZReductionStoresTheDayAndBlocksThePrinterUntilMidnight) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11, 10, 0));
    SellCoupon(printer);
    // The day of the movement as ddmmyy: dated once a coupon has been sold, zeros again after the
    // reduction.
    EXPECT_EQ(BcdDigits(printer.Register(27, 3)), "110324");
    Ok(printer.Command("\x05"), "ReducaoZ");

    EXPECT_EQ(BcdDigits(printer.Register(9, 2)), "0001");
    EXPECT_EQ(printer.Register(17, 1), "\x08"s);  // blocked
    EXPECT_EQ(BcdDigits(printer.Register(27, 3)), "000000");
    // Date and time of the reduction as ddmmyyhhmmss, taken from the 10:00 the printer's clock was
    // given.
    EXPECT_EQ(BcdDigits(printer.Register(26, 6)), "110324100000");
    HostReply refused = printer.Command(kOpen);
    EXPECT_EQ(refused.st2, 0x01);
    EXPECT_EQ(refused.st3, 63);
    EXPECT_EQ(printer.Command("\x05").st3, 63);  // one reduction a day
    // The new day starts with empty totals.
    EXPECT_EQ(BcdDigits(printer.Command("W", 436).payload.substr(0, 7)), std::string(14, '0'));

    // The data of the reduction, at the digit positions the host reads.
    std::string mfd = BcdDigits(printer.Command("X", 621).payload);
    // 621 BCD bytes give 1242 digits. A shorter reply has to stop the test here, since substr
    // throws when it starts past the end.
    ASSERT_EQ(mfd.size(), 1242u);
    EXPECT_EQ(mfd.substr(6, 4), "0001");                   // CRZ
    // The coupon took number 1, so 2 is the reduction's own.
    EXPECT_EQ(mfd.substr(10, 6), "000002");                // COO
    EXPECT_EQ(mfd.substr(22, 6), "000001");                // CCF
    EXPECT_EQ(mfd.substr(300, 18), "000000000000000200");  // grand total
    EXPECT_EQ(mfd.substr(318, 14), "00000000000200");      // aliquot 01
    EXPECT_EQ(mfd.substr(1236, 6), "110324");              // day of the movement
    // This shorter reply carries the same figures at other positions: the grand total starts at
    // digit 2 here and at 300 above.
    std::string plain = BcdDigits(printer.Command(">7", 308).payload);
    ASSERT_EQ(plain.size(), 616u);
    EXPECT_EQ(plain.substr(2, 18), "000000000000000200");
    EXPECT_EQ(plain.substr(112, 14), "00000000000200");
    EXPECT_EQ(plain.substr(568, 6), "000002");
    EXPECT_EQ(plain.substr(582, 6), "110324");

    // The block hangs on the date, not on the hours passed: 23:59 is still refused, and one minute
    // later the same printer opens a coupon without a restart.
    printer.clock.Set(At(2024, 3, 11, 23, 59));
    EXPECT_EQ(printer.Command(kOpen).st3, 63);
    printer.clock.Set(At(2024, 3, 12, 0, 0));
    Ok(printer.Command(kOpen), "AbreCupom on the next day");
    EXPECT_NE(printer.Paper().find("REDUÇÃO Z"), std::string::npos);
}

// Code 66 says that an earlier day's Z is still owed, where 63 in the test above says that today's
// is done. The late Z therefore must not block the new day as a Z of the same day does.
TEST(Day, MovementLeftFromAnEarlierDayRequiresAZ) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11, 18, 0));
    SellCoupon(printer);
    printer.clock.Set(At(2024, 3, 12, 8, 0));
    // The host sees the day of the movement differ from the printer's date.
    EXPECT_EQ(BcdDigits(printer.Register(27, 3)), "110324");
    // Register 23 gives date and time in six bytes; the first six digits are the date.
    EXPECT_EQ(BcdDigits(printer.Register(23, 6)).substr(0, 6), "120324");
    EXPECT_EQ(printer.Command(kOpen).st3, 66);
    Ok(printer.Command("\x06"), "Leitura X is allowed");
    Ok(printer.Command("\x05"), "the late ReducaoZ");
    // It closed yesterday's movement: today may sell.
    Ok(printer.Command(kOpen), "AbreCupom after the late Z");
    // The stored day is that of the sales, the 11th, although the Z ran on the 12th.
    std::string mfd = BcdDigits(printer.Command("X", 621).payload);
    EXPECT_EQ(mfd.substr(1236, 6), "110324");
}

TEST(Day, LeituraXPrintsTheDayWithoutStartingMovement) {
    EmulatorHarness printer("mp4000");
    SellCoupon(printer, "00001234");
    Ok(printer.Command("\x06"), "LeituraX");
    // The coupon took number 1 and the Leitura X number 2.
    EXPECT_EQ(BcdDigits(printer.Command("\x1e", 3).payload), "000002");
    EXPECT_EQ(BcdDigits(printer.Register(7, 3)), "000001");  // GNF
    std::string paper = printer.Paper();
    size_t x = paper.find("LEITURA X");
    ASSERT_NE(x, std::string::npos);
    // Searched from the title onwards, because the coupon printed earlier shows 12,34 as well.
    EXPECT_NE(paper.find("12,34", x), std::string::npos);

    // A second printer is needed: the first has movement from its coupon and could not show
    // register 27 staying at zeros.
    EmulatorHarness idle("mp4000");
    Ok(idle.Command("\x06"), "LeituraX on a fresh printer");
    EXPECT_EQ(BcdDigits(idle.Register(27, 3)), "000000");
}

// Two days with one Z each, of 2,00 and 5,00, so that a range can take in both or leave one out.
// The first Z has to come before the clock moves, or the second coupon would be refused with 66.
TEST(Day, FiscalMemoryReadingsByDatesAndByReductions) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11));
    SellCoupon(printer);
    Ok(printer.Command("\x05"), "Z of the 11th");
    printer.clock.Set(At(2024, 3, 12));
    SellCoupon(printer, "00000500");
    Ok(printer.Command("\x05"), "Z of the 12th");

    // The command byte stands in a literal of its own because a hex escape swallows the hex digits
    // after it: "\x08010324" would be read as one escape. Length -1 makes the harness read up to
    // ETX.
    HostReply byDates = printer.Command(
        "\x08"
        "010324"
        "310324"
        "r",
        -1);
    EXPECT_EQ(byDates.st1 | byDates.st2, 0);
    EXPECT_NE(byDates.payload.find("CRZ:0001"), std::string::npos);
    EXPECT_NE(byDates.payload.find("CRZ:0002"), std::string::npos);
    // The same command with reduction numbers in place of dates: from 2 to 2 leaves out the first
    // Z and keeps the second with its 5,00.
    HostReply onlySecond = printer.Command(
        "\x08"
        "000002"
        "000002"
        "R",
        -1);
    EXPECT_EQ(onlySecond.payload.find("CRZ:0001"), std::string::npos);
    EXPECT_NE(onlySecond.payload.find("5,00"), std::string::npos);

    Ok(printer.Command("\x08"
                       "110324"
                       "110324"
                       "I"),
       "printed reading");
    EXPECT_NE(printer.Paper().find("LEITURA DA MEMÓRIA FISCAL COMPLETA"), std::string::npos);
    // Day 32 is no date and gives 52; the next case has two real dates in the wrong order, the
    // 11th to the 10th, and gives 53.
    EXPECT_EQ(printer
                  .Command("\x08"
                           "320324"
                           "310324"
                           "i")
                  .st3,
              52);
    EXPECT_EQ(printer
                  .Command("\x08"
                           "110324"
                           "100324"
                           "i")
                  .st3,
              53);
}

// The coupon is COO 1 and the Leitura X COO 2, both on the 11th: the range 1 to 1 must return the
// coupon alone, the range of dates both.
TEST(Day, TheDetailTapeMemoryIsReadableByDatesAndByCoo) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11));
    SellCoupon(printer);
    printer.clock.Set(At(2024, 3, 11, 11, 0));
    Ok(printer.Command("\x06"), "LeituraX");
    HostReply byCoo = printer.Command(
        ">EC"
        "000001"
        "000001"
        "1",
        -1);
    EXPECT_EQ(byCoo.st1 | byCoo.st2, 0);
    EXPECT_NE(byCoo.payload.find("CUPOM FISCAL"), std::string::npos);
    EXPECT_EQ(byCoo.payload.find("LEITURA X"), std::string::npos);
    HostReply byDates = printer.Command(
        ">ED"
        "110324"
        "110324",
        -1);
    EXPECT_NE(byDates.payload.find("CUPOM FISCAL"), std::string::npos);
    EXPECT_NE(byDates.payload.find("LEITURA X"), std::string::npos);

    // The plain printer's firmware has no such sub-command: "tipo de parâmetro inválido".
    EmulatorHarness old("mp20");
    EXPECT_EQ(old.Command(">ED"
                          "110324"
                          "110324",
                          -1)
                  .st2,
              0x80);
}

// Once the day has a sale both settings are refused, each with its own code, 156 and 62. The time
// change runs first on the idle printer to show that it is accepted there.
TEST(Day, DaylightSavingAndRoundingChangeOnlyWithoutMovement) {
    EmulatorHarness printer("mp4000");
    Ok(printer.Command("\x12"), "MudaHorarioVerao");
    EXPECT_EQ(printer.Register(17, 1), "\x04"s);
    SellCoupon(printer);
    EXPECT_EQ(printer.Command("\x12").st3, 156);
    EXPECT_EQ(printer.Command("'\x01"s).st3, 62);
}

// The s suffix keeps "\x00" one byte long. The "d" stands apart because it is itself a hex digit:
// "\x16d" would be one escape.
TEST(Day, TheDrawerOpensOnCommand) {
    EmulatorHarness printer("mp4000");
    EXPECT_EQ(printer.Command("\x17", 1).payload, "\x00"s);
    Ok(printer.Command("\x16"
                       "d"),
       "AbreGaveta");
    EXPECT_EQ(printer.Command("\x17", 1).payload, "\x01"s);
}

TEST(Day, AliquotsAreProgrammedReadAndBoundToTheServiceTax) {
    EmulatorHarness printer("mp4000");
    // One byte for the count and two for each of 16 aliquots make 33. A rate has two decimals:
    // "1800" is 18,00.
    std::string table = BcdDigits(printer.Command("\x1a", 33).payload);
    EXPECT_EQ(table.substr(0, 2), "05");
    EXPECT_EQ(table.substr(2, 20), "18001200070005002500");
    // One bit for each aliquot, from the top: the first is 0x8000, so the fourth is 0x1000. The
    // sixth, programmed below with flag 1, adds 0x0400 and makes 0x1400.
    EXPECT_EQ(printer.Register(29, 2), "\x10\x00"s);  // aliquot 04 is ISS
    Ok(printer.Command("\x07"
                       "0350"
                       "1"),
       "ProgramaAliquota");
    table = BcdDigits(printer.Command("\x1a", 33).payload);
    // The sixth rate starts after two count digits and five rates of four: 2 + 5 x 4 = 22.
    EXPECT_EQ(table.substr(22, 4), "0350");
    EXPECT_EQ(printer.Register(29, 2), "\x14\x00"s);
    EXPECT_EQ(printer
                  .Command("\x07"
                           "0000"
                           "0")
                  .st3,
              194);
    // Six aliquots are in use, so ten more fill the 16 places and the next one must be refused.
    for (int i = 6; i < 16; ++i)
        Ok(printer.Command("\x07"
                           "0100"
                           "0"),
           "filling the table");
    HostReply full = printer.Command(
        "\x07"
        "0100"
        "0");
    EXPECT_EQ(full.st2, 0x08);
    EXPECT_EQ(full.st3, 5);
}

TEST(Day, PaymentFormsAnswerTheirIndexAndNewOnesAreProgrammed) {
    EmulatorHarness printer("mp4000");
    EXPECT_EQ(printer.Command("G" + Pad("Dinheiro", 16) + "2", 2).payload, "\x00\x01"s);
    EXPECT_EQ(printer.Command("G" + Pad("Vale Refeicao", 16) + "1", 2).payload, "\x00\x05"s);
    std::string forms = printer.Register(49, 620);
    // The index counts from 1, so the 16-byte name of form 5 starts at 4 x 16 = 64.
    EXPECT_EQ(forms.substr(64, 16), Pad("Vale Refeicao", 16));
    EXPECT_EQ(forms.substr(604, 1), "U");
    // The plain printer keeps its forms in register 32.
    EmulatorHarness old("mp20");
    EXPECT_EQ(old.Command("G" + Pad("Ticket", 16), 2).payload, "\x00\x05"s);
    // One byte comes before the names here, so form 5 starts at 1 + 4 x 16 = 65.
    EXPECT_EQ(old.Register(32, 1925).substr(65, 16), Pad("Ticket", 16));
}

}  // namespace
}  // namespace zorv::emulator::test
