// Fiscal coupons sent to the emulator as raw commands: the whole road of a sale, the wrong
// sequences a real printer refuses, and cancellations.
#include <gtest/gtest.h>

#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// Built by length because a string made from the literal "\0" would be empty: the command is the
// zero byte itself.
const std::string kOpen(1, '\0');

// Form B of the extended protocol: aliquot, price and quantity in thousandths, discount and
// surcharge in cents, unit, code and description.
std::string SaleB(const std::string& aliquot, const std::string& price9, const std::string& qty7,
                  const std::string& discount10, const std::string& unit, const std::string& code,
                  const std::string& description) {
    // The fields before the code are found by position, so callers must pass exact widths: 9
    // digits of price, 7 of quantity, 10 of discount. Code and description vary in length and end
    // with a zero byte. Price 000002500 and quantity 0001500 are 2,500 × 1,500 = 3,75, and a
    // discount of 0000000050 leaves 3,25.
    return "?" + aliquot + price9 + qty7 + discount10 + "0000000000" + "01" + std::string(20, '0') +
           unit + code + '\0' + description + '\0';
}

// An accepted command has the ASCII ACK (6) and all three status values at zero. These are EXPECT
// checks, so a refused step is reported under its name and the test goes on.
void ExpectOk(const HostReply& reply, const std::string& what) {
    EXPECT_EQ(reply.ack, 6) << what;
    EXPECT_EQ(reply.st1, 0) << what;
    EXPECT_EQ(reply.st2, 0) << what;
    EXPECT_EQ(reply.st3, 0) << what;
}

// Follows one coupon through its steps in the order the printer demands: open, sell, subtotal,
// pay, close. The registers and the paper are read afterwards, so the expected figures all come
// from the same two items.
TEST(Coupon, AFullSaleUpdatesCountersTotalsAndThePaper) {
    EmulatorHarness printer("mp4000");
    ExpectOk(printer.Command(kOpen + Pad("123.456.789-09", 29)), "AbreCupom");
    ExpectOk(printer.Command(SaleC("123", "ARROZ", "01", "0002", "00000150")), "VendeItem C");
    ExpectOk(printer.Command(SaleB("II", "000002500", "0001500", "0000000050", "KG", "789",
                                   "FEIJ\xc7O")),  // cp850 Ã
             "VendeItem B");
    // 2 × 1,50 = 3,00 for the first item and 3,75 - 0,50 = 3,25 for the second give 6,25.
    EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload), "00000000000625");  // subtotal
    // The discount of 0,50 leaves 5,75 to pay. The payments below add up to 14,00, which is where
    // the change of 8,25 on the paper comes from.
    ExpectOk(printer.Command(" d00000000000050"), "SubtotalizaCupom");
    ExpectOk(printer.Command("H02"
                             "00000000000400"
                             "Visa"),
             "EfetuaPagamento cartão");
    ExpectOk(printer.Command("H01"
                             "00000000001000"),
             "EfetuaPagamento dinheiro");
    ExpectOk(printer.Command("\"Volte sempre!\nTributos aprox. R$ 1,00\n"), "FechaCupom");

    EXPECT_EQ(BcdDigits(printer.Command("\x1e", 3).payload), "000001");  // COO
    EXPECT_EQ(BcdDigits(printer.Register(55, 3)), "000001");             // CCF
    // The grand total counts sales before discounts, 3,00 + 3,75 = 6,75; the two discounts of 0,50
    // add up in their own register.
    EXPECT_EQ(BcdDigits(printer.Register(3, 9)), "000000000000000675");  // grand total
    EXPECT_EQ(BcdDigits(printer.Register(5, 7)), "00000000000100");      // discounts
    EXPECT_EQ(printer.Register(17, 1), "\x20");  // closed, the last coupon can be cancelled
    // The totaliser block: 6,75 sold, 0,50 item discount, 0,50 subtotal discount spread over
    // aliquot 01 (3,00) and exempt (3,25) in proportion.
    std::string block = printer.Command("W", 436).payload;
    // ASSERT, because substr below would throw on a shorter block.
    ASSERT_EQ(block.size(), 436u);
    // Each total takes 7 bytes of BCD, 14 digits. Aliquot 01 is the first one and the exempt total
    // starts at byte 112, after 16 totals.
    int64_t aliquot01 = std::stoll(BcdDigits(block.substr(0, 7)));
    int64_t exempt = std::stoll(BcdDigits(block.substr(112, 7)));
    EXPECT_EQ(aliquot01 + exempt, 575);
    // The share of aliquot 01 is 300 × 50 / 625 = 24 cents, which leaves 276; the exempt total
    // takes the other 26 and is left with 299, and 276 + 299 = 575.
    EXPECT_EQ(aliquot01, 300 - 300 * 50 / 625);
    // Payment forms: 4,00 on form 02, 10,00 on form 01 (the change is counted apart).
    std::string forms = printer.Register(49, 620);
    // Form 01 is at byte 320 and form 02 seven bytes later. Form 01 holds the full 10,00 handed
    // over, not reduced by the change.
    EXPECT_EQ(BcdDigits(forms.substr(320, 7)), "00000000001000");
    EXPECT_EQ(BcdDigits(forms.substr(327, 7)), "00000000000400");
    EXPECT_EQ(forms.substr(601, 1), "U");

    // The item was sent in cp850 and is looked for in UTF-8, so this also checks the conversion of
    // accents.
    std::string paper = printer.Paper();
    for (const char* expected :
         {"CUPOM FISCAL", "CCF:000001 COO:000001", "11/03/2024 10:00:00", "123.456.789-09",
          "001 123 ARROZ", "002 789 FEIJÃO", "SUBTOTAL R$", "TOTAL R$", "Cartao Credito",
          "Dinheiro", "TROCO R$", "8,25", "Volte sempre!", "Tributos aprox. R$ 1,00"})
        EXPECT_NE(paper.find(expected), std::string::npos) << expected;
}

// The steps in `before` must all be accepted; `command` is the one refused, with the three status
// values expected from it.
struct WrongStep {
    const char* what;
    std::vector<std::string> before;
    std::string command;
    uint8_t st1, st2;
    uint16_t st3;
};

TEST(Coupon, WrongSequencesAndArgumentsGetThePrintersStatus) {
    const std::string sale = SaleC("1", "ITEM", "01", "0001", "00000100");
    // The sale is 1 × 1,00, so the discount case takes off exactly the total: an equal discount is
    // already refused. The missing parameter is made by cutting a valid sale to 40 bytes.
    const std::vector<WrongStep> cases = {
        {"selling with no coupon open", {}, sale, 0, 0x01, 8},
        {"paying before the subtotal",
         {kOpen, sale},
         "H01"
         "00000000000100",
         0,
         0x01,
         23},
        {"an aliquot that is not programmed",
         {kOpen},
         SaleC("1", "ITEM", "09", "0001", "00000100"),
         0,
         0x10,
         14},
        {"closing before paying", {kOpen, sale, " a00000000000000"}, "\"", 0, 0x01, 37},
        {"opening a second coupon", {kOpen}, kOpen, 0x02, 0x01, 7},
        {"subtotal of a coupon without items", {kOpen}, " a00000000000000", 0, 0x01, 17},
        {"a discount above the total", {kOpen, sale}, " d00000000000100", 0, 0x01, 16},
        {"a payment form that does not exist",
         {kOpen, sale, " a00000000000000"},
         "H09"
         "00000000000100",
         0,
         0x01,
         20},
        {"a missing parameter", {kOpen}, sale.substr(0, 40), 0x01, 0, 3},
        {"letters where digits belong",
         {kOpen},
         SaleC("1", "ITEM", "01", "000A", "00000100"),
         0,
         0x80,
         4},
        {"cancelling an item that does not exist",
         {kOpen, sale},
         "\x1f"
         "0002",
         0,
         0x01,
         115},
        {"selling after the subtotal", {kOpen, sale, " a00000000000000"}, sale, 0, 0x01, 169},
    };
    for (const auto& c : cases) {
        // A new printer for each case, so a coupon left open by one cannot change the answer to
        // the next.
        EmulatorHarness printer("mp4000");
        for (const auto& step : c.before) ExpectOk(printer.Command(step), c.what);
        HostReply reply = printer.Command(c.command);
        // A refusal still has ack 6: the command arrived well, and the reason is in the status
        // values.
        EXPECT_EQ(reply.ack, 6) << c.what;
        EXPECT_EQ(reply.st1, c.st1) << c.what;
        EXPECT_EQ(reply.st2, c.st2) << c.what;
        EXPECT_EQ(reply.st3, c.st3) << c.what;
    }
}

// Compares the saved state as a whole before and after a sale with an aliquot that is not
// programmed, so a change in any part of it would show, not just in the registers.
TEST(Coupon, ARefusedCommandLeavesTheMemoryAsItWas) {
    EmulatorHarness printer("mp4000");
    ExpectOk(printer.Command(kOpen), "AbreCupom");
    std::string before = printer.dir_.Read("state.json");
    EXPECT_EQ(printer.Command(SaleC("1", "ITEM", "09", "0001", "00000100")).st3, 14);
    EXPECT_EQ(printer.dir_.Read("state.json"), before);
    // The s suffix keeps both zero bytes; a plain literal would be compared as an empty string.
    EXPECT_EQ(printer.Register(12, 2), "\x00\x00"s);  // no item was added
}

// Items of 2,00 and 3,00. Cancelling the first leaves a subtotal of 3,00, and cancelling the
// coupon adds that to the 2,00 already cancelled, so the register ends at 5,00 with each item
// counted once.
TEST(Coupon, CancellingAnItemAndThenTheOpenCouponMovesItsValueToCancellations) {
    EmulatorHarness printer("mp4000");
    ExpectOk(printer.Command(kOpen), "AbreCupom");
    ExpectOk(printer.Command(SaleC("1", "A", "01", "0001", "00000200")), "item 1");
    ExpectOk(printer.Command(SaleC("2", "B", "02", "0001", "00000300")), "item 2");
    ExpectOk(printer.Command("\x1f"
                             "0001"),
             "CancelaItemVendido");
    EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload), "00000000000300");
    ExpectOk(printer.Command("\x0e"), "CancelaCupom");

    EXPECT_EQ(BcdDigits(printer.Register(4, 7)), "00000000000500");  // cancellations
    EXPECT_EQ(BcdDigits(printer.Register(8, 2)), "0001");            // cancelled coupons
    std::string block = printer.Command("W", 436).payload;
    // The first 14 bytes are the totals of aliquots 01 and 02, 28 digits, both back to zero.
    EXPECT_EQ(BcdDigits(block.substr(0, 14)), std::string(28, '0'));
    EXPECT_EQ(printer.Register(17, 1), "\x00"s);
    // The same coupon cannot be cancelled twice.
    HostReply again = printer.Command("\x0e");
    // The second attempt is refused with status 27; a coupon that is no longer the last document
    // gets 26 in the next test.
    EXPECT_EQ(again.st2, 0x04);
    EXPECT_EQ(again.st3, 27);
    EXPECT_NE(printer.Paper().find("CUPOM FISCAL CANCELADO"), std::string::npos);
}

TEST(Coupon, TheLastClosedCouponIsCancelledByANewDocumentOnlyRightAfterIt) {
    EmulatorHarness printer("mp4000");
    // The s suffixes give all the elements one type, std::string, without which the braced list
    // would not compile.
    for (const auto& step : {kOpen, SaleC("1", "A", "01", "0001", "00000200"), " a00000000000000"s,
                             "H01"
                             "00000000000200"s,
                             "\""s})
        ExpectOk(printer.Command(step), "coupon");
    ExpectOk(printer.Command("\x0e"), "CancelaCupom");
    // The cancellation is a document with its own number: the coupon was 000001, so the counter is
    // now 000002.
    EXPECT_EQ(BcdDigits(printer.Command("\x1e", 3).payload), "000002");
    // The 2,00 received on form 01 is taken back too.
    EXPECT_EQ(BcdDigits(printer.Register(49, 620).substr(320, 7)), std::string(14, '0'));
    EXPECT_NE(printer.Paper().find("COO do cupom cancelado:"), std::string::npos);

    // After another document the coupon before it is no longer the last one.
    for (const auto& step : {kOpen, SaleC("1", "A", "01", "0001", "00000200"), " a00000000000000"s,
                             "H01"
                             "00000000000200"s,
                             "\""s})
        ExpectOk(printer.Command(step), "second coupon");
    ExpectOk(printer.Command("\x06"), "LeituraX");
    // The X reading came between the coupon and its cancellation, and that alone is enough for the
    // refusal.
    EXPECT_EQ(printer.Command("\x0e").st3, 26);
}

// On this model the flags in register 17 go from 0x01 after opening to 0x21 after the first item;
// the added 0x20 is what lets the coupon be cancelled. A sale of 0,01 is therefore made just to
// get rid of an empty coupon.
TEST(Coupon, Mp20CannotCancelACouponWithoutItemsUntilAnItemIsSold) {
    EmulatorHarness printer("mp20");
    HostReply open = printer.Command(kOpen);
    // The OR is zero only when both values are; st3 is not checked for this model.
    EXPECT_EQ(open.st1 | open.st2, 0);
    EXPECT_EQ(printer.Register(17, 1), "\x01"s);  // open, cancelling not allowed
    EXPECT_NE(printer.Command("\x0e").st2, 0);
    HostReply placeholder =
        printer.Command(SaleC("00000", "CUPOM SERA CANCELADO", "NN", "0001", "00000001"));
    EXPECT_EQ(placeholder.st1 | placeholder.st2, 0);
    EXPECT_EQ(printer.Register(17, 1), "\x21"s);
    HostReply cancel = printer.Command("\x0e");
    EXPECT_EQ(cancel.st1 | cancel.st2, 0);
    // The plain printer knows no consumer name on the opening command.
    EXPECT_EQ(printer.Command(kOpen + Pad("1", 29) + Pad("NOME", 30)).st1, 0x01);
}

TEST(Coupon, TheRoundingFlagDecidesTheItemTotal) {
    // 1 × 1,015 is 1,01 truncated and 1,02 rounded; 1 × 1,005 rounds to the even 1,00.
    for (bool rounds : {false, true}) {
        EmulatorHarness printer("mp4000");
        // The flag is sent as a byte of value 1 or 0, not as a digit. Adding a char to the string
        // keeps the zero byte.
        ExpectOk(printer.Command("'"s + (rounds ? '\1' : '\0')), "MudaArredondamento");
        EXPECT_EQ(printer.Register(28, 1), std::string(1, rounds ? '\1' : '\0'));
        ExpectOk(printer.Command(kOpen), "AbreCupom");
        ExpectOk(printer.Command("8" + Pad("1", 13) + Pad("A", 29) +
                                 "01"
                                 "0001"
                                 "00001015"
                                 "0000"),
                 "item at 1,015");
        EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload),
                  rounds ? "00000000000102" : "00000000000101");
        ExpectOk(printer.Command("8" + Pad("1", 13) + Pad("A", 29) +
                                 "01"
                                 "0001"
                                 "00001005"
                                 "0000"),
                 "item at 1,005");
        // Subtotals add up: 1,02 + 1,00 = 2,02 rounded and 1,01 + 1,00 = 2,01 truncated. The
        // second item tells rounding to even from rounding halves up, which would give 1,01 and a
        // subtotal of 2,03.
        EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload),
                  rounds ? "00000000000202" : "00000000000201");
    }
}

TEST(Coupon, ItemDiscountsSurchargesAndTheMfdSaleForm) {
    EmulatorHarness printer("mp4000");
    ExpectOk(printer.Command(kOpen), "AbreCupom");
    // 62 "I": 2 × 5,000 with a 10,00% discount.
    ExpectOk(printer.Command(">I" + Pad("55", 14) +
                             "01"
                             "UN"
                             "0002000"
                             "00005000" +
                             "1000"s + '\0' + "0000" + '\0' + "CAFE" + '\0'),
             "VendeItem A");
    // 2,000 × 5,000 = 10,00, and the rate 1000 means 10,00%, so 1,00 comes off and 9,00 is left.
    EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload), "00000000000900");
    // A surcharge of 0,50 on the last item, then a second one is refused.
    ExpectOk(printer.Command("]A000"
                             "00000050"),
             "acréscimo");
    EXPECT_EQ(printer
                  .Command("]A001"
                           "00000050")
                  .st3,
              121);
    // 9,00 + 0,50 = 9,50: the refused surcharge changed neither the subtotal nor the surcharge
    // register below.
    EXPECT_EQ(BcdDigits(printer.Command("\x1d", 7).payload), "00000000000950");
    EXPECT_EQ(BcdDigits(printer.Register(30, 7)), "00000000000050");  // surcharges
}

}  // namespace
}  // namespace zorv::emulator::test
