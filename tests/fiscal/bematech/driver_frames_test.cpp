// The driver against a scripted printer on a pseudo-terminal: the exact bytes of the frames
// that reach the line, activation and variant probe, the commands' parameters, the reply
// split and the status errors, and the faults of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "fiscal/bematech/fake_fixture.h"
#include "fiscal/bematech/frame.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/bematech/register_table.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_consumidor.h"
#include "support/manual_clock.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

using test::Bytes;
using test::FakeBematech;
using test::RespostaFake;

using BematechFrames = test::BematechFake;

// Each frame is 02, a two-byte length with the low byte first, the payload and a two-byte sum. The
// length counts the payload plus the two sum bytes, so a payload of two bytes gives 04 00. The
// payload begins with 1C in the extended protocol and 1B in the plain one: 1C + 13 = 2F, 1B + 13 =
// 2E.
TEST_F(BematechFrames, PlainPrinterIsProbedExtendedFirstThenPlain) {
    Liga(false);
    ecf.Ativar();
    const auto frames = fake->Frames();
    ASSERT_GE(frames.size(), 4u);
    // Two silent retries and the last attempt in the extended protocol, refused with NAK.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i], Bytes("\x02\x04\x00\x1c\x13\x2f\x00"));
    EXPECT_EQ(frames[3], Bytes("\x02\x04\x00\x1b\x13\x2e\x00"));
    EXPECT_FALSE(driver().ModoST3());
    EXPECT_FALSE(ecf.MFD());
    EXPECT_EQ(driver().NumVersao(), "0250");  // register 41 refused: register 1
    EXPECT_EQ(ecf.Colunas(), 48);
    EXPECT_EQ(fake->ChecksumsErrados(), 0);
}

// The registers are filled between Liga and Ativar because activation reads them to settle
// version, sub-model and columns. A value set after Ativar would come too late for these checks.
TEST_F(BematechFrames, ExtendedThermalPrinterIsFoundByItsSubModel) {
    Liga(true);
    fake->registradores[41] = FakeBematech::Bcd("010300");
    fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
    fake->registradores[40] = "5708123456";
    ecf.Ativar();
    EXPECT_EQ(fake->Frames().front(), Bytes("\x02\x04\x00\x1c\x13\x2f\x00"));
    EXPECT_TRUE(driver().ModoST3());
    EXPECT_TRUE(ecf.MFD());
    EXPECT_TRUE(ecf.Termica());
    EXPECT_EQ(driver().NumVersao(), "010300");
    // Register 60 holds the brand, the sub-model and a trailing number in one padded text; only
    // the middle part is kept.
    EXPECT_EQ(driver().SubModeloECF(), "MP-4000 TH FI");
    EXPECT_EQ(ecf.Colunas(), 40);  // serial number beginning with 5708
}

TEST_F(BematechFrames, OnlySerialPortsAreAccepted) {
    for (const std::string porta : {"TCP:127.0.0.1:9100", "cupom.txt"}) {
        // A component of its own for each port, because the fixture's one is tied to the
        // pseudo-terminal. PreparaECF takes the port as it is; the refusal comes from Ativar.
        TFiscECF outro{ui, test::TestClock(), test::TestMonotonicClock()};
        test::PreparaECF(outro, porta);
        try {
            outro.Ativar();
            ADD_FAILURE() << porta;
        } catch (const EFiscECFErro& e) {
            EXPECT_STREQ(e.what(),
                         "A impressora: Bematech requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
        }
        EXPECT_FALSE(outro.Ativo());
    }
}

TEST_F(BematechFrames, SilentPrinterIsNotActivated) {
    Liga(false);
    fake->script = [](const std::string&, bool) { return RespostaFake{"", "", 0}; };
    // Each reading of this clock moves it 100 ms, so the time-outs run out after a few readings
    // and the test does not wait in real time.
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    EXPECT_THROW(ecf.Ativar(), EFiscECFErro);
    EXPECT_FALSE(driver().Ativo());
}

// The shape of the numbers picks the form. A whole quantity goes as four digits (2 is 0002), a
// fractional one as seven with three decimals (1.5 is 0001500). A price that fits two decimals
// goes in hundredths under command 09 (1.5 is 00000150); 1.234 needs thousandths, so it goes under
// command 8 as 00001234.
TEST_F(BematechFrames, VendeItemFormCExamples) {
    Ativa(false);
    driver().VendeItem("123", "ARROZ", "01", 2, 1.5, 0, "UN", "%", "D");
    driver().VendeItem("123", "ARROZ", "01", 1.5, 1.5, 0, "UN", "%", "D");
    driver().VendeItem("123", "ARROZ", "01", 2, 1.234, 0, "UN", "%", "D");
    const auto c = Comandos();
    ASSERT_EQ(c.size(), 3u);  // firmware below 300: no unit command
    const std::string codigo = "123          ";
    const std::string descricao = "ARROZ                        ";
    EXPECT_EQ(c[0], "\x09" + codigo + descricao + "01" + "0002" + "00000150" + "0000");
    EXPECT_EQ(c[1], "\x09" + codigo + descricao + "01" + "0001500" + "00000150" + "0000");
    EXPECT_EQ(c[2], "8" + codigo + descricao + "01" + "0002" + "00001234" + "0000");
    // The whole first frame, as it reached the line.
    const std::string corpo = "\x1b" + c[0];
    unsigned soma = 0;
    // The bytes are summed as unsigned char: where plain char is signed, a byte above 7F would be
    // subtracted instead of added.
    for (unsigned char b : corpo) soma += b;
    // The payload is 62 bytes here, the 1B included, so the length byte is 64. It fits in one
    // byte, which is why the high byte can be a literal zero.
    const std::string frame = std::string("\x02") + static_cast<char>(corpo.size() + 2) + '\0' +
                              corpo + static_cast<char>(soma & 0xFF) + static_cast<char>(soma >> 8);
    EXPECT_EQ(fake->Frames()[0], frame);
}

TEST_F(BematechFrames, VendeItemOnNewerPlainFirmwareSendsUnitAndLongDescription) {
    Liga(false);
    // The version has to be in place before Ativar. At 0320 the sale is preceded by the unit (>3)
    // and the long description (>4), which the 0250 printer of the other tests does not get.
    fake->versaoPlana = FakeBematech::Bcd("0320");
    ecf.Ativar();
    ecf.SetDescricaoGrande(true);
    fake->Limpa();
    const std::string longa = "ARROZ BRANCO TIPO 1 PACOTE DE CINCO QUILOS";
    driver().VendeItem("7", longa, "02", 1, 20, 5, "KG", "$", "D");
    const auto c = Comandos();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], ">3KG");
    EXPECT_EQ(c[1], ">4" + longa);
    // The sale still carries the first 29 characters of the description. A discount in money takes
    // eight digits (5 is 00000500), where a percentage takes four. The literal is split after \x09
    // because a hex escape swallows every hex digit that follows: "\x097" would be the single byte
    // 97.
    EXPECT_EQ(c[2],
              "\x09"
              "7" +
                  std::string(12, ' ') + longa.substr(0, 29) + "02" + "0001" + "00002000" +
                  "00000500");
}

TEST_F(BematechFrames, VendeItemFormAOnDetailTapePrintersFallsBackWhenUnknown) {
    Liga(true);
    fake->registradores[41] = FakeBematech::Bcd("010300");
    fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
    ecf.Ativar();
    fake->Limpa();
    ecf.SetArredondaItemMFD(true);
    driver().VendeItem("12", "ARROZ", "01", 2, 1.5, 10, "UN", "%", "A");
    // Form A pads the code to 14 and sends quantity and price with three decimals: 2 is 0002000,
    // 1.5 is 00001500. Discount and surcharge are separate fields, each closed by a NUL, so the 10
    // % surcharge leaves 0000 in the first and puts 1000 in the second.
    EXPECT_EQ(Comandos().at(0), ">I" + bematech::TextoFixo("12", 14) + "01" + "UN" + "0002000" +
                                    "00001500" + "0000" + Bytes("\0") + "1000" + Bytes("\0") +
                                    "ARROZ" + Bytes("\0"));
    EXPECT_TRUE(ecf.ArredondaItemMFD());

    // A firmware without that command answers "command does not exist": sold again as B.
    fake->Limpa();
    fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd.rfind(">I", 0) != 0) return std::nullopt;
        // Fixa builds the reply from the current status fields, so the error is set just for that
        // call and cleared before returning. Left in place, it would make the second sale fail as
        // well.
        fake->st1 = 0x04;
        fake->st3 = 1;
        RespostaFake r{"\x06", fake->Fixa("", fs), 0};
        fake->st1 = 0;
        fake->st3 = 0;
        return r;
    };
    driver().VendeItem("12", "ARROZ", "01", 2, 1.5, 0, "UN", "%", "D");
    const auto c = Comandos();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c.front().substr(0, 2), ">I");
    EXPECT_EQ(c.back().substr(0, 3), "?01");
    // The refusal also switches the option off in the component, not just for this one sale.
    EXPECT_FALSE(ecf.ArredondaItemMFD());
}

TEST_F(BematechFrames, QuantityAbove9999IsRefused) {
    Ativa(false);
    try {
        driver().VendeItem("1", "X", "01", 10000, 1, 0, "UN", "%", "D");
        ADD_FAILURE();
    } catch (const EFiscECFCMDInvalido& e) {
        EXPECT_STREQ(e.what(), "Quantidade deve ser inferior a 9999.");
    }
    // The check comes before anything is sent: 10000 would not fit the four-digit quantity, and
    // the line stays untouched.
    EXPECT_TRUE(Comandos().empty());
}

TEST_F(BematechFrames, SurchargeOnPlainPrinterUsesFormB) {
    Ativa(false);
    driver().VendeItem(" 55 ", "FEIJAO", "T01", 3, 2.5, 1.25, "UN", "$", "A");
    const auto c = Comandos();
    ASSERT_EQ(c.size(), 1u);
    // Form B has fixed fields first: price in thousandths on nine digits, quantity on seven, then
    // discount and surcharge in hundredths on ten each, so 1.25 lands in the second as 0000000125.
    // Code and description follow, each ended by a NUL, and the code loses its surrounding spaces.
    EXPECT_EQ(c[0], "?T01" + std::string("000002500") + "0003000" + "0000000000" + "0000000125" +
                        "01" + std::string(20, '0') + "UN" + "55" + Bytes("\0") + "FEIJAO" +
                        Bytes("\0"));
}

TEST_F(BematechFrames, PercentageOnFormBFollowsThePrinterRounding) {
    Ativa(true);
    // 15 % of 1.05 is 15.75 hundredths: a rounding printer takes 16, a truncating one 15.
    fake->registradores[28] = "\x01";
    driver().VendeItem("1", "X", "01", 1, 1.05, 15, "UN", "%", "D");
    // The offset skips the command byte, the rate (2), the price (9) and the quantity (7). The 20
    // characters from there are the discount and the surcharge, so the percentage reaches the
    // printer already turned into money.
    EXPECT_EQ(Comandos().back().substr(1 + 2 + 9 + 7, 20), "0000000016" + std::string(10, '0'));
    driver().MudaArredondamento(false);
    fake->registradores[28] = Bytes("\0");
    driver().VendeItem("1", "X", "01", 1, 1.05, 15, "UN", "%", "D");
    EXPECT_EQ(Comandos().back().substr(1 + 2 + 9 + 7, 20), "0000000015" + std::string(10, '0'));
}

TEST_F(BematechFrames, SubtotalPaymentAndOpenFrames) {
    Ativa(false);
    // The sign picks the letter: a negative value goes as a discount (d) without its sign, and
    // zero goes as a surcharge (a) of zero. Both use 14 digits in hundredths.
    driver().SubtotalizaCupom(-1.5);
    driver().SubtotalizaCupom(0);
    driver().EfetuaPagamento("01", 10, "");
    driver().AbreCupom();
    const auto c = ComandosSemStatus();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], " d00000000000150");
    EXPECT_EQ(c[1], " a00000000000000");
    EXPECT_EQ(c[2], "H0100000000001000");
    // The raw frame is compared because the command is a lone zero byte. Index 3 holds only while
    // no status request goes out between the first three commands.
    EXPECT_EQ(fake->Frames()[3], Bytes("\x02\x04\x00\x1b\x00\x1b\x00"));
}

TEST_F(BematechFrames, OpenWithConsumerSendsWhatTheProtocolTakes) {
    Ativa(true);
    driver().Consumidor().AtribuiConsumidor("12345678909", "JOSÉ", "RUA A");
    driver().AbreCupom();
    const auto c = ComandosSemStatus();
    ASSERT_EQ(c.size(), 1u);
    // The fields have fixed widths: 29 for the document, 30 for the name and 80 for the address. É
    // travels as the single byte 90, so the name is padded as four characters, not as the five
    // bytes of its UTF-8 form.
    EXPECT_EQ(c[0], Bytes("\0") + "12345678909" + std::string(18, ' ') + "JOS\x90" +
                        std::string(26, ' ') + "RUA A" + std::string(75, ' '));
    EXPECT_TRUE(driver().Consumidor().Enviado);
}

TEST_F(BematechFrames, FiscalMemoryReadingByDatesWaitsDaysPlus80Seconds) {
    Ativa(false);
    int timeOutVisto = 0;
    fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd[0] != 8) return std::nullopt;
        // The time-out is read while the command is in progress, the only moment the longer value
        // can be seen. From 1 to 31 January there are 30 days, and 30 + 80 = 110.
        timeOutVisto = ecf.Device().TimeOut();
        // Longer than the usual second: only the command's own time-out keeps it waiting.
        return RespostaFake{"\x06", fake->Fixa("", fs), 1600};
    };
    driver().LeituraMemoriaFiscal(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31), true);
    EXPECT_EQ(ComandosSemStatus().at(0),
              "\x08"
              "010124310124i");
    EXPECT_EQ(timeOutVisto, 110);
    EXPECT_EQ(ecf.Device().TimeOut(), 1);  // back after the command
}

TEST_F(BematechFrames, ClosingTextGetsConsumerOperatorLineFeedAndIsCut) {
    Ativa(false);
    driver().FechaCupom(std::string(600, 'x'));
    driver().Consumidor().AtribuiConsumidor("123", "ANA", "");
    driver().Config.Operador = "MARIA";
    driver().FechaCupom("Obrigado");
    const auto c = ComandosSemStatus();
    ASSERT_EQ(c.size(), 2u);
    // The cut at 492 characters takes the end of the text, and with it the closing line feed that
    // the second text keeps.
    EXPECT_EQ(c[0], "\"" + std::string(492, 'x'));
    // Consumer lines go before the text and the operator after it. The empty address yields no
    // line.
    EXPECT_EQ(c[1], "\"CNPJ/CPF: 123\nNome: ANA\nObrigado\nOperador: MARIA\n");
}

TEST_F(BematechFrames, ProgramaAliquotaSendsRateAndKindThenReloads) {
    Ativa(false);
    driver().ProgramaAliquota(18, 'T');
    const auto c = Comandos();
    ASSERT_GE(c.size(), 3u);
    // The rate goes in hundredths of a percent on four digits, followed by the kind: 18 and T give
    // 1800 and 0.
    EXPECT_EQ(c[0],
              "\x07"
              "18000");
    EXPECT_EQ(c[1], "#\x1d");  // bindings
    EXPECT_EQ(c[2], "\x1a");   // rates
}

TEST_F(BematechFrames, AliquotsWithServiceBindings) {
    Ativa(false);
    std::string taxas;
    for (int j = 1; j <= 16; ++j) taxas += j == 1 ? "1800" : j == 16 ? "0500" : "0700";
    // One bit per rate, from the high bit of the first byte down: 80 marks rate 1 and 01 in the
    // second byte marks rate 16. A set bit makes the rate S, a clear one T.
    fake->registradores[29] = "\x80\x01";
    fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd[0] != 26) return std::nullopt;
        // The reply is a count byte (10 hex, 16 rates) and two BCD bytes per rate. The lambda
        // holds taxas by reference, so the new table assigned further down is served without
        // installing another script.
        return RespostaFake{"\x06", fake->Fixa("\x10" + FakeBematech::Bcd(taxas), fs), 0};
    };
    driver().CarregaAliquotas();
    auto& lista = driver().Aliquotas();
    ASSERT_EQ(lista.Count(), 16);
    EXPECT_EQ(lista[0].Indice, "01");
    EXPECT_DOUBLE_EQ(lista[0].Aliquota, 18);
    EXPECT_EQ(lista[0].Tipo(), 'S');
    EXPECT_EQ(lista[1].Tipo(), 'T');
    EXPECT_EQ(lista[14].Tipo(), 'T');
    EXPECT_EQ(lista[15].Tipo(), 'S');
    EXPECT_DOUBLE_EQ(lista[15].Aliquota, 5);

    // Rates only at 1 and 5: five aliquots, three of them with rate 0.
    taxas =
        "1200"
        "0000"
        "0000"
        "0000"
        "1700" +
        std::string(44, '0');
    fake->registradores[29] = std::string(2, '\0');
    driver().CarregaAliquotas();
    // The count byte still says 16; the list ends at the last rate that is not zero. Zeros before
    // it are kept so that each index still matches its position in the printer.
    ASSERT_EQ(driver().Aliquotas().Count(), 5);
    EXPECT_DOUBLE_EQ(driver().Aliquotas()[2].Aliquota, 0);
    EXPECT_EQ(driver().Aliquotas()[4].Indice, "05");
}

TEST_F(BematechFrames, AliquotCodesAreNormalisedForThePrinter) {
    Liga(true);
    fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
    fake->registradores[41] = FakeBematech::Bcd("010300");
    fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
        if (cmd[0] != 26) return std::nullopt;
        const std::string taxas =
            "1800"
            "1200"
            "0700"
            "0400"
            "2500" +
            std::string(44, '0');
        return RespostaFake{"\x06", fake->Fixa("\x05" + FakeBematech::Bcd(taxas), fs), 0};
    };
    ecf.Ativar();
    // The code is passed by reference and may be rewritten, so the checks look at both the
    // returned entry and the text left in the variable.
    std::string codigo = "t5";  // looked up as T05
    TFiscECFAliquota* a = driver().AchaICMSAliquota(codigo);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Indice, "05");
    EXPECT_DOUBLE_EQ(a->Aliquota, 25);
    codigo = "F1";
    EXPECT_EQ(driver().AchaICMSAliquota(codigo), nullptr);
    EXPECT_EQ(codigo, "FF");
    codigo = "FS1";
    driver().AchaICMSAliquota(codigo);
    EXPECT_EQ(codigo, "SF");
    codigo = "I";
    driver().AchaICMSAliquota(codigo);
    EXPECT_EQ(codigo, "II");
}

TEST_F(BematechFrames, CancellingAnEmptyCouponOnAPlainPrinterSellsAPlaceholderFirst) {
    Ativa(false);
    fake->registradores[17] = "\x01";  // coupon open
    driver().CancelaCupom();
    const auto c = ComandosSemStatus();
    // The sale is found by its first byte, 09, since other commands may come before it. The item
    // costs one hundredth, and the order of the two iterators proves it was sold before the
    // cancel.
    const auto venda = std::find_if(c.begin(), c.end(), [](auto& s) { return s[0] == 9; });
    ASSERT_NE(venda, c.end());
    EXPECT_EQ(*venda,
              "\x09"
              "00000" +
                  std::string(8, ' ') + "CUPOM SERA CANCELADO" + std::string(9, ' ') + "NN" +
                  "0001" + "00000001" + "0000");
    const auto cancela = std::find(c.begin(), c.end(), std::string(1, 14));
    ASSERT_NE(cancela, c.end());
    EXPECT_LT(venda, cancela);
}

TEST_F(BematechFrames, StateFromTheFlagRegisters) {
    Ativa(false);
    struct Caso {
        char flags;
        const char* movimento;
        TFiscECFEstado estado;
    };
    // 0B contains the 08 bit yet means payment, so the coupon bits must be weighed before the
    // blocked one. With no flags set, the movement date decides: 15/06 against the printer's 16/06
    // requires a Z, while the same day or all zeros leaves it free.
    const Caso casos[] = {
        {0x08, "000000", estBloqueada}, {0x0B, "000000", estPagamento}, {0x01, "000000", estVenda},
        {0x00, "000000", estLivre},     {0x00, "150624", estRequerZ},   {0x00, "160624", estLivre},
    };
    fake->registradores[23] = FakeBematech::Bcd("160624101500");
    for (const auto& c : casos) {
        // Built with a length, since a flag of 0 passed as a C string would give an empty
        // register.
        fake->registradores[17] = std::string(1, c.flags);
        fake->registradores[27] = FakeBematech::Bcd(c.movimento);
        EXPECT_EQ(driver().Estado(), c.estado) << int(c.flags) << " " << c.movimento;
    }
}

TEST_F(BematechFrames, StateOfThermalPrintersReadsTheDocumentFlags) {
    Liga(true);
    fake->registradores[41] = FakeBematech::Bcd("010300");
    fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
    ecf.Ativar();
    fake->registradores[65] = "\x01";
    EXPECT_EQ(driver().Estado(), estNaoFiscal);
    fake->registradores[65] = "\x04";
    EXPECT_EQ(driver().Estado(), estRelatorio);
    // Bit 40 alone leaves the state free, yet it stays set for the cancel below, which must send f
    // before command 14.
    fake->registradores[65] = "\x40";
    EXPECT_EQ(driver().Estado(), estLivre);
    // An open coupon with a pending cancellable document: the cancel closes it first.
    fake->Limpa();
    driver().CancelaCupom();
    const auto c = ComandosSemStatus();
    const auto f = std::find(c.begin(), c.end(), "f");
    const auto cancela = std::find(c.begin(), c.end(), std::string(1, 14));
    ASSERT_NE(f, c.end());
    ASSERT_NE(cancela, c.end());
    EXPECT_LT(f, cancela);
}

TEST_F(BematechFrames, DayAndItemCommandFrames) {
    Liga(true);
    fake->registradores[11] = FakeBematech::Bcd("0002");  // user number
    ecf.Ativar();
    fake->Limpa();
    struct Caso {
        std::function<void()> operacao;
        std::string comando;
    };
    // Item adjustments carry the item on three digits, then eight digits for money (1.5 is
    // 00000150) or four for a percentage (10 is 1000). In the MFD reading, 1 and 5 take six digits
    // each and the final 2 is the user number from register 11.
    const Caso casos[] = {
        {[&] { driver().DescontoAcrescimoItemAnterior(1.5, "A", "$", 2); }, "]A00200000150"},
        {[&] { driver().DescontoAcrescimoItemAnterior(10, "D", "%", 7); }, "]D0071000"},
        {[&] { driver().CancelaItemVendido(3); },
         "\x1f"
         "0003"},
        {[&] { driver().AbreGaveta(); },
         "\x16"
         "d"},
        {[&] {
             driver().ReducaoZ(EncodeDateTime(DateParts{2024, 3, 11, 10, 30, 5}));
         },
         "\x05"
         "110324103005"},
        {[&] { driver().MudaHorarioVerao(); }, "\x12"},
        {[&] { driver().MudaArredondamento(true); }, "'\x01"},
        {[&] {
             TFiscECFLinhas linhas;
             driver().LeituraMFDSerial(1, 5, linhas);
         },
         ">EC0000010000052"},
        {[&] { driver().IdentificaPAF("PAF 1.0", "ABC"); },
         ">@" + bematech::TextoFixo("ABC", 42) + bematech::TextoFixo("PAF 1.0", 42)},
    };
    for (const auto& c : casos) {
        fake->Limpa();
        // Readings that begin with >E need a reply of variable length, so an empty one is served;
        // the others get the fake's usual answer.
        fake->script = [&](const std::string& cmd, bool fs) -> std::optional<RespostaFake> {
            if (cmd.rfind(">E", 0) != 0) return std::nullopt;
            return RespostaFake{"\x06", fake->Variavel("", fs), 0};
        };
        c.operacao();
        const auto cmds = ComandosSemStatus();
        ASSERT_FALSE(cmds.empty()) << c.comando;
        // Only the last command is compared, because an operation may send others first.
        EXPECT_EQ(cmds.back(), c.comando);
    }
    // The second argument of IdentificaPAF goes first, and the driver keeps the same 84 characters
    // that it sent.
    EXPECT_EQ(driver().PAF(), bematech::TextoFixo("ABC", 42) + bematech::TextoFixo("PAF 1.0", 42));
}

}  // namespace
}  // namespace zorv
