// The log file and the texts sent to the printer: control-character names, the log hook,
// accent stripping and code page 850, the paper-low warning's rate limit and the wait
// window's refusal to nest.
#include <gtest/gtest.h>

#include "core/accents.h"
#include "core/clock.h"
#include "core/text_codec.h"
#include "fiscal/driver/linha_log.h"
#include "fiscal/fisc_ecf.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

class LogETexto : public ::testing::Test {
  protected:
    TFiscECFClass& driver() { return ecf.Driver(); }

    ScriptedUIServices ui;
    ScratchDir dir;
    // A clock that moves only when told to, so the time stamps in the log can be compared exactly.
    // Advance counts in days, hence the divisions by 86400 for seconds.
    FixedClock relogio{EncodeDateTime({2026, 1, 2, 3, 4, 5, 6})};
    TFiscECF ecf{ui, relogio, TestMonotonicClock()};
};

TEST_F(LogETexto, ControlCharactersAreNamed) {
    // The literal is split after \x02 because a following A would be read as part of the hex
    // escape. The NUL is appended on its own, after the 16 counted characters.
    EXPECT_EQ(TraduzLinhaLog(std::string("\x02"
                                         "A\x03\x06\x15\x1b\x1c\x1d\r\n\t\x08\x0c\x11\x05\x01",
                                         16) +
                             std::string(1, '\0')),
              "[STX]A[ETX][ACK][NAK][ESC][FS][GS][CR][LF][TAB][BS][FF][WAK][ENQ][SOH][NUL]");
    // A byte without a name is shown by its decimal value: C8 is 200 and 7F is 127.
    EXPECT_EQ(TraduzLinhaLog("x\xC8y\x7f"), "x[200]y[127]");
    EXPECT_EQ(TraduzLinhaLog("AÇÃO"), "A[199][195]O");  // characters of a UTF-8 text
}

TEST_F(LogETexto, LogLinesGoToArqLOGUnlessTheHookTakesThem) {
    driver().GravaLog("nada");  // no ArqLOG: nothing written, nothing raised
    ecf.SetArqLOG(dir.File("log.txt"));
    // The second argument decides whether control characters are named: true writes [STX], false
    // leaves the raw byte in the file.
    driver().GravaLog("A\x02", true);
    driver().GravaLog("B\x02", false);
    EXPECT_EQ(dir.Read("log.txt"),
              "-- 02/01 03:04:05:006 A[STX]\r\n-- 02/01 03:04:05:006 B\x02\r\n");

    std::vector<std::string> vistos;
    // The hook gets the translated line without the time stamp. Setting tratado to true keeps the
    // line out of the file.
    ecf.SetOnGravarLog([&](const std::string& linha, bool& tratado) {
        vistos.push_back(linha);
        tratado = true;
    });
    driver().GravaLog("C\x03", true);
    EXPECT_EQ(vistos, std::vector<std::string>{"C[ETX]"});
    EXPECT_EQ(dir.Read("log.txt").find("C"), std::string::npos);

    ecf.SetOnGravarLog(nullptr);
    // The folder does not exist, so the file can't be opened. The line is lost without an error,
    // as logging must not stop the operation being logged.
    ecf.SetArqLOG(dir.File("sem/pasta/log.txt"));
    EXPECT_NO_THROW(driver().GravaLog("perdida"));
}

TEST_F(LogETexto, CodePageZeroStripsAccentsAnd850Converts) {
    // With page 0 the tab also turns into a blank, and the ordinals ª and º become plain letters.
    EXPECT_EQ(driver().CodificarPaginaDeCodigo("Pão de açúcar ÇÃª\tº"), "Pao de acucar CAa o");
    EXPECT_EQ(driver().DecodificarPaginaDeCodigo("Pao"), "Pao");
    ecf.SetPaginaDeCodigo(850);
    EXPECT_EQ(driver().CodificarPaginaDeCodigo("ção"), "\x87\xC6o");
    EXPECT_EQ(driver().DecodificarPaginaDeCodigo("\x87\xC6o"), "ção");
    ecf.SetPaginaDeCodigo(437);  // through the system's converter
    EXPECT_EQ(driver().CodificarPaginaDeCodigo("çA"),
              "\x87"
              "A");
    EXPECT_EQ(driver().DecodificarPaginaDeCodigo("\x87"), "ç");
    // An unknown page is accepted when set and raises only once a text is converted.
    ecf.SetPaginaDeCodigo(9999);
    EXPECT_THROW(driver().CodificarPaginaDeCodigo("a"), EFiscECFErro);
}

// Every Latin-1 letter loses its mark; what the printer's table lacks (Ÿ, €, a control
// character, a stray byte of another code page) becomes a blank.
TEST(RemoveAcentos, LatinOneLettersArePlainAndTheRestBlank) {
    // Each character gives exactly one, so ß becomes s and Æ becomes A. The five blanks after "Yy"
    // stand for Ÿ, the space, €, \x01 and \xff, while CR and LF are kept.
    EXPECT_EQ(RemoveAcentos("ÑÅØßÞÆ ñåøþæ ÝÿŸ €\x01\xff\r\n"), "NAOsTA naota Yy     \r\n");
}

// The second call comes 10 seconds after the first warning and is dropped; the third comes 31
// seconds after it and is shown.
TEST_F(LogETexto, PaperLowWarnsAtMostOncePerInterval) {
    driver().DoOnMsgPoucoPapel();
    relogio.Advance(10 / 86400.0);
    driver().DoOnMsgPoucoPapel();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Detectado pouco papel"});
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    relogio.Advance(21 / 86400.0);
    driver().DoOnMsgPoucoPapel("Pouco papel na impressora");
    EXPECT_EQ(ui.LastMessage(), "Pouco papel na impressora");
    EXPECT_EQ(ui.messages.size(), 2u);

    int avisos = 0;
    // With a handler set, the warning goes to it and no message is shown, so the count of messages
    // stays at 2.
    ecf.SetOnMsgPoucoPapel([&] { ++avisos; });
    relogio.Advance(31 / 86400.0);
    driver().DoOnMsgPoucoPapel();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(ui.messages.size(), 2u);

    // -1 turns the warning off: even a full day later the handler is not called.
    ecf.SetMsgPoucoPapel(-1);
    relogio.Advance(1);
    driver().DoOnMsgPoucoPapel();
    EXPECT_EQ(avisos, 1);
}

TEST_F(LogETexto, WaitWindowDoesNotNestAndKeepsTheErrorClass) {
    bool interno = false;
    try {
        // The inner call raises inside the outer one, and the error passes out through both. The
        // interno flag proves that the outer work had really started.
        driver().FormMsgDoProcedure(0, [&] {
            interno = true;
            driver().FormMsgDoProcedure(0, [] {});
        });
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Erro. Chamada recurssiva de FormMsgDoProcedure");
    }
    EXPECT_TRUE(interno);
    // The window must be released after a failure too, or the calls below would be refused as
    // nested.
    EXPECT_FALSE(driver().FormMsgAtiva());
    // The driver's own error classes pass through unchanged, so callers can still catch
    // EFiscECFSemPapel. A foreign exception, as in the next block, becomes an EFiscECFErro with
    // the same text.
    EXPECT_THROW(driver().FormMsgDoProcedure(0, [] { throw EFiscECFSemPapel("FIM DE PAPEL"); }),
                 EFiscECFSemPapel);
    try {
        driver().FormMsgDoProcedure(0, [] { throw std::runtime_error("outro"); });
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "outro");
    }
    EXPECT_EQ(driver().FormMsgEstado(), 2);
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

TEST(LogArquivo, BareFileNameGoesToTheProgramFolder) {
    ScriptedUIServices ui;
    ScratchHome home;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.SetArqLOG("ZorvECF.log");
    ecf.Driver().GravaLog("linha");
    // Only the end of the line is looked for, which leaves the time stamp out of the check.
    EXPECT_NE(home.Read("ZorvECF.log").find(" linha\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zorv::test
