// Non-fiscal vouchers, managerial reports and linked coupons on the emulator.
#include <gtest/gtest.h>

#include "emulator_harness.h"

namespace zorv::emulator::test {
namespace {

using namespace std::string_literals;

// Drives the emulator with raw command strings through vouchers, managerial reports and linked
// coupons, then checks what they leave in the registers and on paper. Each test builds its own
// printer, so totals and counters start from zero. Ok demands acknowledgement 6 and three zero
// status bytes; refusals are checked by their st3 code. Registers hold packed digits, two per
// byte, so offsets count bytes before BcdDigits and digits after it.
void Ok(const HostReply& reply, const std::string& what) {
    EXPECT_EQ(reply.ack, 6) << what;
    EXPECT_EQ(reply.st1 | reply.st2 | reply.st3, 0) << what;
}

TEST(NonFiscal, AVoucherStepByStepAddsToItsTotalAndCounter) {
    EmulatorHarness printer("mp4000");
    Ok(printer.Command("M"), "AbreNaoFiscal");
    // Register 65 tells what is open: 1 here for a voucher, 2 for a managerial report and 4 for a
    // linked coupon in the tests below.
    EXPECT_EQ(printer.Register(65, 1), "\x01"s);
    Ok(printer.Command("N01"
                       "00000000002500"),
       "RegistraItemNaoFiscal");
    Ok(printer.Command("N29"
                       "00000000001000"),
       "sangria");
    Ok(printer.Command("Oa00000000000000"), "SubtotalizaNaoFiscal");
    // The payment must cover both items: 2500 + 1000 = 3500, that is 35,00.
    Ok(printer.Command("H01"
                       "00000000003500"),
       "EfetuaPagamento");
    Ok(printer.Command("\"Obrigado\n"), "FechaNaoFiscal");
    std::string vouchers = printer.Register(33, 1550);
    EXPECT_EQ(BcdDigits(vouchers.substr(0, 2)), "0001");
    // Each voucher row has a 2-byte counter, a 10-byte total and a 19-byte name. The total carries
    // four decimals, so 25,00 reads as 250000.
    EXPECT_EQ(BcdDigits(vouchers.substr(2, 10)), "00000000000000250000");
    EXPECT_EQ(vouchers.substr(12, 19), Pad("Recebimento", 19));
    std::string block = printer.Command("W", 436).payload;
    EXPECT_EQ(BcdDigits(block.substr(196, 7)), "00000000002500");
    // Voucher totals take 7 bytes each from byte 196, so number 29 sits at 196 + 28 * 7 = 392.
    EXPECT_EQ(BcdDigits(block.substr(392, 7)), "00000000001000");
    // Offset 112 counts digits: 28 counters of 4 digits come before that of voucher 29.
    EXPECT_EQ(BcdDigits(printer.Register(47, 60)).substr(112, 4), "0001");
    EXPECT_NE(printer.Paper().find("COMPROVANTE NÃO-FISCAL"), std::string::npos);
}

TEST(NonFiscal, AnUnknownVoucherAndACancelledVoucher) {
    EmulatorHarness printer("mp4000");
    Ok(printer.Command("M"), "AbreNaoFiscal");
    // The refusal leaves the voucher open, as the next item is accepted without opening another.
    EXPECT_EQ(printer
                  .Command("N07"
                           "00000000002500")
                  .st3,
              34);
    Ok(printer.Command("N01"
                       "00000000002500"),
       "item");
    Ok(printer.Command("Q"), "CancelaNaoFiscal");
    // Cancelling leaves nothing in the voucher's total, while register 56 counts the cancellation.
    EXPECT_EQ(BcdDigits(printer.Register(33, 1550).substr(2, 10)), std::string(20, '0'));
    EXPECT_EQ(BcdDigits(printer.Register(56, 3)), "000001");
    EXPECT_EQ(printer.Command("Q").st3, 30);
}

TEST(NonFiscal, ThePlainPrinterTakesAWholeVoucherInOneCommand) {
    EmulatorHarness printer("mp20");
    // The literal is split after the command byte because a hex escape would swallow the digits
    // that follow it.
    HostReply reply = printer.Command(
        "\x19"
        "01"
        "00000000001500" +
        Pad("Dinheiro", 16));
    EXPECT_EQ(reply.st1 | reply.st2, 0);
    EXPECT_EQ(BcdDigits(printer.Register(33, 1550).substr(2, 10)), "00000000000000150000");
    // The voucher also counts in the total of the payment form that it names.
    EXPECT_EQ(BcdDigits(printer.Register(32, 1925).substr(833, 10)), "00000000000000150000");
    HostReply unknownForm = printer.Command(
        "\x19"
        "01"
        "00000000001500" +
        Pad("Nada", 16));
    EXPECT_NE(unknownForm.st2, 0);
}

TEST(NonFiscal, AManagerialReportIsProgrammedOpenedWrittenAndClosed) {
    EmulatorHarness printer("mp4000");
    Ok(printer.Command("R02" + Pad("VENDAS DO DIA", 17)), "ProgramaRelatorioGerencial");
    // A report slot that already has a name refuses a second one, and the first must survive.
    EXPECT_EQ(printer.Command("R02" + Pad("OUTRO", 17)).st3, 40);
    std::string reports = printer.Register(51, 570);
    // Rows are 19 bytes, a 2-byte counter and a 17-byte name, so the name in slot 02 starts at 19
    // + 2 = 21.
    EXPECT_EQ(reports.substr(21, 17), Pad("VENDAS DO DIA", 17));
    EXPECT_EQ(printer.Command("S05").st3, 41);
    Ok(printer.Command("S02"), "AbreRelatorioGerencial");
    EXPECT_EQ(printer.Register(65, 1), "\x02"s);
    // E is a hex digit, so it needs its own literal after the escape byte. Neither reaches the
    // paper text checked below.
    Ok(printer.Command("\x14"
                       "Linha um\n\x1b"
                       "ELinha dois\n"),
       "linhas");
    Ok(printer.Command("\x15"), "FechaRelatorio");
    EXPECT_EQ(BcdDigits(printer.Register(51, 570).substr(19, 2)), "0001");
    EXPECT_EQ(BcdDigits(printer.Register(54, 3)), "000001");
    std::string paper = printer.Paper();
    EXPECT_NE(paper.find("RELATÓRIO GERENCIAL"), std::string::npos);
    EXPECT_NE(paper.find("Linha um\nLinha dois\n"), std::string::npos);
    EXPECT_EQ(printer.Command("\x15").st3, 101);
}

TEST(NonFiscal, ReportTextWithNothingOpenOpensTheGeneralReport) {
    EmulatorHarness printer("mp20");
    HostReply line = printer.Command(
        "\x14"
        "Texto livre\n");
    EXPECT_EQ(line.st1 | line.st2, 0);
    EXPECT_EQ(printer.Command("\x15").st1 | printer.Command("\x13").st2, 0);
    EXPECT_NE(printer.Paper().find("Texto livre"), std::string::npos);
}

TEST(NonFiscal, ALinkedCouponFollowsACouponPaidWithAFormThatTakesIt) {
    EmulatorHarness printer("mp4000");
    // The opening command is a single zero byte, built with an explicit length because a plain C
    // string would end before it.
    for (const auto& step :
         {std::string(1, '\0'), SaleC("1", "A", "01", "0001", "00000200"), " a00000000000000"s,
          "H02"
          "00000000000200"s,
          "\""s})
        Ok(printer.Command(step), "coupon");
    EXPECT_EQ(printer.Command("B" + Pad("Dinheiro", 16)).st3, 28);
    // After the form's name come the amount and the number of the coupon being linked, the first
    // one on this printer.
    Ok(printer.Command("B" + Pad("Cartao Credito", 16) +
                       "00000000000200"
                       "000001"),
       "AbreCupomVinculado");
    EXPECT_EQ(printer.Register(65, 1), "\x04"s);
    Ok(printer.Command("CVia do cliente\n"), "LinhaCupomVinculado");
    Ok(printer.Command("\x15"), "FechaRelatorio");
    EXPECT_EQ(BcdDigits(printer.Register(52, 2)), "0001");
    EXPECT_NE(printer.Paper().find("Via do cliente"), std::string::npos);
}

}  // namespace
}  // namespace zorv::emulator::test
