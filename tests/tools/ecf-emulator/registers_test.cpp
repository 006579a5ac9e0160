// Information registers and totaliser blocks read the way the host reads them: the lengths,
// encodings and positions it expects.
#include <gtest/gtest.h>

#include "ecf-emulator/register_table.h"
#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

void Ok(const HostReply& reply, const std::string& what) {
    EXPECT_EQ(reply.ack, 6) << what;
    EXPECT_EQ(reply.st1 | reply.st2 | reply.st3, 0) << what;
}

struct RegisterCase {
    int number;
    int bytes;
    bool bcd;
    std::string expected;  // digits for BCD registers, bytes for raw ones
};

TEST(Registers, IdentityAndCountersOfAFreshPrinter) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11, 14, 5));
    const std::vector<RegisterCase> cases = {
        {0, 15, false, "BE0912101000112"},
        {2, 33, false, "12.345.678/0001-95123.456.789.110"},
        {9, 2, true, "0000"},                     // CRZ
        {10, 2, true, "0001"},                    // CRO
        {11, 2, true, "0001"},                    // user
        {14, 2, true, "0001"},                    // ECF number
        {15, 2, true, "0001"},                    // shop number
        {23, 6, true, "110324140500"},            // date and time
        {27, 3, true, "000000"},                  // no movement
        {40, 20, false, "BE091210100011200001"},  // serial
        {42, 20, false, Pad("12.345.678/0001-95", 20)},
        {43, 20, false, Pad("123.456.789.110", 20)},
        {44, 20, false, Pad("1234567", 20)},
        {58, 20, false, "BE091210100011200001"},  // serial of the detail-tape memory
        {59, 2, true, "3000"},                    // reductions left
        {76, 1, false, "\x10"},                   // ISS allowed: IM programmed
        {200, 2, true, "0000"},                   // a register without a row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindRegister(c.number).bytes, c.bytes) << c.number;
        HostReply reply = printer.Command("#"s + static_cast<char>(c.number), c.bytes);
        Ok(reply, "register " + std::to_string(c.number));
        EXPECT_EQ(c.bcd ? BcdDigits(reply.payload) : reply.payload, c.expected) << c.number;
    }
}

TEST(Registers, ServiceTaxSalesAndTheirDiscountGoToTheIssqnTotals) {
    EmulatorHarness printer("mp4000");
    for (const auto& step : {std::string(1, '\0'), SaleC("1", "SERVICO", "04", "0001", "00001000"),
                             SaleC("2", "ISENTO", "SI", "0001", "00001000"), " d00000000000200"s,
                             "H01"
                             "00000000001800"s,
                             "\""s})
        Ok(printer.Command(step), "service coupon");
    std::string block = printer.Command("W", 436).payload;
    auto at = [&](size_t position) { return std::stoll(BcdDigits(block.substr(position - 1, 7))); };
    EXPECT_EQ(at(3 * 7 + 1), 900);  // aliquot 04
    EXPECT_EQ(at(134), 900);        // exempt ISSQN
    EXPECT_EQ(at(176), 200);        // ISSQN discounts
    EXPECT_EQ(at(155), 0);          // ICMS discounts
    EXPECT_EQ(BcdDigits(printer.Register(5, 7)), "00000000000200");
}

TEST(Registers, ThePlainPrinterReadsItsTotalisersAndFormsInTheOldLayout) {
    EmulatorHarness printer("mp20");
    HostReply open = printer.Command(std::string(1, '\0'));
    EXPECT_EQ(open.st1 | open.st2, 0);
    for (const auto& step : {SaleC("1", "A", "02", "0001", "00000300"), " a00000000000000"s,
                             "H01"
                             "00000000000500"s,
                             "\""s})
        EXPECT_EQ(printer.Command(step).st2, 0);
    std::string block = printer.Command("\x1b", 219).payload;
    ASSERT_EQ(block.size(), 219u);
    EXPECT_EQ(BcdDigits(block.substr(7, 7)), "00000000000300");  // aliquot 02
    std::string forms = printer.Register(32, 1925);
    EXPECT_EQ(forms.substr(1, 16), Pad("Dinheiro", 16));
    EXPECT_EQ(BcdDigits(forms.substr(833, 10)), "00000000000000050000");   // 5,00
    EXPECT_EQ(BcdDigits(forms.substr(1343, 10)), "00000000000000020000");  // change 2,00
}

TEST(Registers, TheFirstCooOfTheDayFollowsTheLastReduction) {
    EmulatorHarness printer("mp4000", At(2024, 3, 11));
    for (const auto& step :
         {std::string(1, '\0'), SaleC("1", "A", "01", "0001", "00000100"), " a00000000000000"s,
          "H01"
          "00000000000100"s,
          "\""s, "\x05"s})
        Ok(printer.Command(step), "day");
    // The host adds two to the number in digits 7 to 12 to get the day's first COO (3 here).
    std::string digits = BcdDigits(printer.Register(72, 6));
    EXPECT_EQ(std::stoi(digits.substr(6, 6)) + 2, 3);
}

}  // namespace
}  // namespace zorv::emulator::test
