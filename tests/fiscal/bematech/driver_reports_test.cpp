// Report lines, formatting tags, non-fiscal vouchers of the plain protocol and the table
// programming rules, against the scripted printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/fake_printer.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/bematech/register_table.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"

#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

using test::Bytes;
using test::FakeBematech;
using test::RespostaFake;

// Fixture that activates the component against a fake printer whose registers are scripted per
// test. Members are destroyed in reverse order, so ecf goes first, while the pseudo-terminal of
// the fake and the ui it was built with still exist.
class BematechReports : public ::testing::Test {
  protected:
    // The registers are filled before Ativar, because the fake answers from them as soon as the
    // driver queries it. The frames of the activation are then cleared, so a test sees only the
    // commands of its own calls.
    void Ativa(bool estendida, bool termica = false) {
        fake = std::make_unique<FakeBematech>(estendida);
        // The fake pads or cuts each register reply to this length; a register without an entry
        // would be answered with two bytes.
        for (int n = 0; n < 256; ++n) fake->tamanhos[n] = bematech::TamanhoRegistrador(n).bytes;
        if (termica) {
            fake->registradores[41] = FakeBematech::Bcd("010300");
            fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
        }
        test::PreparaECF(ecf, fake->Porta());
        ecf.Ativar();
        fake->Limpa();
    }
    TFiscECFBematech& driver() { return test::Bematech(ecf); }

    test::ScriptedUIServices ui;
    std::unique_ptr<FakeBematech> fake;
    TFiscECF ecf{ui, test::TestClock(), test::TestMonotonicClock()};
};

// Each line is 47 letters plus a line feed, 48 bytes. Twelve lines make 576 bytes and a thirteenth
// would reach 624, past 620, so the first command carries 576 bytes and the second the other 384.
TEST_F(BematechReports, ThermalReportLinesGoInPiecesEndingAtALineFeed) {
    Ativa(true, true);
    std::string texto;
    for (int i = 0; i < 20; ++i) texto += std::string(47, 'a' + i % 26) + "\n";  // 960 bytes
    driver().LinhaRelatorioGerencial(texto);
    const auto c = fake->Comandos();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], "\x14" + texto.substr(0, 12 * 48));  // the last LF within 620 bytes
    EXPECT_EQ(c[1], "\x14" + texto.substr(12 * 48));
}

// Here the line feed only separates lines and is not sent: each line becomes its own "C" command,
// brought to 48 columns.
TEST_F(BematechReports, PlainPrinterSendsReportLinesOneByOne) {
    Ativa(false);
    driver().LinhaCupomVinculado("PRIMEIRA\nSEGUNDA");
    const auto c = fake->Comandos();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], "C" + bematech::TextoFixo("PRIMEIRA", 48));
    EXPECT_EQ(c[1], "C" + bematech::TextoFixo("SEGUNDA", 48));
}

TEST_F(BematechReports, FormattingTagsAndBarCodes) {
    Ativa(false);
    // The expected string is split because E is a hex digit: written together, "\x1bE" would be
    // read as one oversized escape.
    EXPECT_EQ(driver().TraduzirTag("<N>"),
              "\x1b"
              "E");
    EXPECT_EQ(driver().TraduzirTag("</s>"), Bytes("\x1b-\x00"));
    EXPECT_EQ(driver().TraduzirTag("<e>"), "\x1b\x0e");
    EXPECT_EQ(driver().TraduzirTag("<linha_simples>"), "");
    // The blanks around the code are dropped and its six digits are filled with zeros on the left
    // to twelve, which matches the length byte 0x0c.
    EXPECT_EQ(driver().TraduzirTagBloco("<ean13>", " 789123 "),
              Bytes("\x1dw\x03\x1dh\xa2\x1dk\x84\x00\x00\x1dH\x01\x1dkC\x0c") + "000000789123");
    // Out-of-range settings are limited: width 9 goes out as 4 and height 300 as 255 (0xff). The
    // 258, 0x0102, is sent low byte first as 02 01, and false turns the printed digits off (H 0).
    ecf.ConfigBarras = {false, 9, 300, 258};
    EXPECT_EQ(driver().TraduzirTagBloco("<code128>", "ABC"),
              Bytes("\x1dw\x04\x1dh\xff\x1dk\x84\x02\x01\x1dH\x00\x1dkI\x03") + "ABC");
    // Older firmware prints no Code 39.
    EXPECT_EQ(driver().TraduzirTagBloco("<code39>", "123"), "");
    EXPECT_EQ(driver().TraduzirTagBloco("<ce>", "TEXTO"), "TEXTO");
}

// Opening, item, subtotal and payment are collected by the driver, and the voucher command goes
// out at the close. The refused second item must leave the first intact, since the command still
// carries "01".
TEST_F(BematechReports, PlainNonFiscalVoucherIsOneCommandAtTheClose) {
    Ativa(false);
    // One leading byte comes before the 16-character descriptions, so payment form 01 starts at
    // the second byte.
    fake->registradores[32] = Bytes("\0") + bematech::TextoFixo("Dinheiro", 16);
    driver().AbreNaoFiscal();
    driver().RegistraItemNaoFiscal("01", 10);
    try {
        driver().RegistraItemNaoFiscal("02", 5);
        ADD_FAILURE();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Essa versão de ECF apenas permite o registro de 1 Item não Fiscal");
    }
    driver().SubtotalizaNaoFiscal(-2.5);
    driver().EfetuaPagamentoNaoFiscal("01", 7.5);
    // Clearing here leaves only what the close itself sends, which includes reading register 32
    // (0x20).
    fake->Limpa();
    driver().FechaNaoFiscal("obs");
    auto c = fake->Comandos();
    // Byte 19 (0x13) is the status poll; the polls are removed so that the count covers the other
    // commands only.
    c.erase(std::remove(c.begin(), c.end(), std::string(1, 19)), c.end());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], "#\x20");  // payment forms, read for the form's description
    // The amount is 10 less the 2.5 discount, 7.50, written in cents over 14 digits. The "obs"
    // text is not part of the command.
    EXPECT_EQ(c[1],
              std::string("\x19") + "01" + "00000000000750" + bematech::TextoFixo("Dinheiro", 16));
    // The collected voucher is gone: a new one may be registered.
    EXPECT_NO_THROW(driver().RegistraItemNaoFiscal("02", 5));
}

TEST_F(BematechReports, ManagerialReportRules) {
    Ativa(false);
    std::string descricao = "VENDAS";
    try {
        driver().ProgramaRelatorioGerencial(descricao);
        ADD_FAILURE();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(),
                     "Impressoras sem MFD não suportam Programação de Relatórios Gerenciais");
    }

    // The fake's fields have no lock and its thread reads them when a frame arrives, so they are
    // changed while the driver is inactive. Activating again makes the driver meet an extended
    // printer.
    ecf.Desativar();
    fake->registradores[41] = FakeBematech::Bcd("010300");
    fake->registradores[60] = "BEMATECH       MP-4000 TH FI          01";
    // Each entry takes 19 bytes: a two-byte counter and a 17-character description. GERAL
    // therefore has counter 3 and VENDAS counter 0.
    std::string r51 = Bytes("\x00\x03") + bematech::TextoFixo("GERAL", 17);
    r51 += Bytes("\x00\x00") + bematech::TextoFixo("VENDAS", 17);
    fake->registradores[51] = r51;
    fake->estendida = true;
    ecf.Ativar();
    ASSERT_EQ(driver().RelatoriosGerenciais().Count(), 2);
    EXPECT_EQ(driver().RelatoriosGerenciais()[0].Contador, 3);
    try {
        driver().ProgramaRelatorioGerencial(descricao);
        ADD_FAILURE();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Relatório Gerencial (VENDAS) já existe.");
    }
    fake->Limpa();
    descricao = "CAIXA";
    driver().ProgramaRelatorioGerencial(descricao);  // first free position from 2
    // Positions 1 and 2 are taken by GERAL and VENDAS, so CAIXA goes to 03.
    EXPECT_EQ(fake->Comandos().at(0), "R03" + bematech::TextoFixo("CAIXA", 17));

    try {
        driver().AbreRelatorioGerencial(9);
        ADD_FAILURE();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Relatório Gerencial: 09 não foi cadastrado.");
    }
}

// A voucher entry is 31 bytes: two of counter, ten more and a 19-character description. The second
// entry is all zeros and is not listed, yet TAXA keeps its position 03.
TEST_F(BematechReports, ProgrammingVouchersTakesTheNextPosition) {
    Ativa(false);
    std::string r33 = Bytes("\x00\x01") + std::string(10, '\0') + bematech::TextoFixo("RECEB", 19);
    r33 += std::string(31, '\0');
    r33 += Bytes("\x00\x00") + std::string(10, '\0') + bematech::TextoFixo("TAXA", 19);
    fake->registradores[33] = r33;
    auto& lista = driver().ComprovantesNaoFiscais();
    ASSERT_EQ(lista.Count(), 4);  // SA, SU, 01, 03
    EXPECT_EQ(lista[3].Indice, "03");
    fake->Limpa();
    std::string descricao = "DOACAO";
    driver().ProgramaComprovanteNaoFiscal(descricao);
    // The new voucher goes to 04, after the last one in use, and does not fill the gap at 02.
    EXPECT_EQ(fake->Comandos().at(0), "(04" + bematech::TextoFixo("DOACAO", 19));
    // The fake's register 33 still holds the old entries, so the fifth one comes from the driver's
    // own list.
    EXPECT_EQ(driver().ComprovantesNaoFiscais().Count(), 5);
}

}  // namespace
}  // namespace zorv
