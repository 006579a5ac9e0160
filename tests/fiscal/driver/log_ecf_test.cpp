// The printer log keeps consumers private and its size bounded: documents, names and addresses
// masked in the operation line and in the bytes sent, and the file set aside past its limit.
#include <gtest/gtest.h>

#include "fiscal/driver/log_ecf.h"
#include "fiscal/driver/records_consumidor.h"
#include "fiscal/fisc_ecf.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

TEST(LogPrivado, DocumentsAndNamesAreMasked) {
    EXPECT_EQ(MascaraDocumento("111.444.777-35"), "********735");
    EXPECT_EQ(MascaraDocumento("11.222.333/0001-81"), "***********181");
    EXPECT_EQ(MascaraDocumento("12"), "12");
    EXPECT_EQ(MascaraNome("JOÃO DA SILVA", true), "J*** D* S****");
    EXPECT_EQ(MascaraNome("ÂNGELA  MARIA", true), "Â*****  M****");
    EXPECT_EQ(MascaraNome("J\x8eO", false), "J**");  // one byte per character in a code page

    const struct {
        const char* linha;
        const char* esperada;
    } casos[] = {
        {"AbreNaoFiscal( 111.444.777-35 , X )", "AbreNaoFiscal( ********735 , X )"},
        {"CNPJ 11.222.333/0001-81.", "CNPJ ***********181."},
        {"Preço 1.234.567,89 e 7891000100103", "Preço 1.234.567,89 e 7891000100103"},
        {"9111.444.777-35", "9111.444.777-35"},  // part of a longer number: not a document
    };
    for (const auto& c : casos) EXPECT_EQ(MascaraDocumentosFormatados(c.linha), c.esperada);
}

TEST(LogPrivado, ConsumerTextsAreMaskedAsSentInEveryLine) {
    ScriptedUIServices ui;
    ScratchDir dir;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.SetArqLOG(dir.File("ecf.log"));
    std::vector<std::string> linhas;
    TFiscECFClass& driver = ecf.Driver();
    driver.Consumidor().AtribuiConsumidor("11144477735", "JOÃO DA SILVA", "RUA DAS FLORES 12");
    driver.GravaLog("AbreCupom( 11144477735 , JOÃO DA SILVA , RUA DAS FLORES 12 )", true);
    // The bytes sent: the document padded, the name in the printer's code page.
    driver.GravaLog(std::string("                TX -> \x02\x1b") + '\0' + "11144477735" +
                        std::string(18, ' ') + driver.CodificarPaginaDeCodigo("JOÃO DA SILVA"),
                    true);
    // Other lines of the operation naming the consumer word by word.
    driver.GravaLog("SILVA, JOÃO", true);
    driver.GravaLog(
        std::string("                TX -> ") + driver.CodificarPaginaDeCodigo("FLORES"), true);
    const std::string log = dir.Read("ecf.log");
    for (const char* claro : {"11144477735", "JO", "SILVA", "RUA", "FLORES"})
        EXPECT_EQ(log.find(claro), std::string::npos) << claro << "\n" << log;
    EXPECT_NE(log.find("AbreCupom( ********735 , J*** D* S**** , R** D** F***** 1* )"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[NUL]********735" + std::string(18, ' ') + "J*** D* S****"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("S****, J***"), std::string::npos) << log;
}

TEST(LogPrivado, FileIsSetAsidePastItsLimit) {
    ScriptedUIServices ui;
    ScratchDir dir;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ecf.SetArqLOG(dir.File("ecf.log"));
    ecf.SetArqLOGTamanhoMaximo(200);
    ecf.SetArqLOGCopias(2);
    for (int i = 0; i < 40; ++i) ecf.Driver().GravaLog("linha " + std::to_string(i));

    for (const char* nome : {"ecf.log", "ecf.log.1", "ecf.log.2"}) {
        ASSERT_TRUE(dir.Exists(nome)) << nome;
        EXPECT_LT(dir.Read(nome).size(), 200u + 40u) << nome;
    }
    EXPECT_FALSE(dir.Exists("ecf.log.3"));
    // The newest lines are in the current file, the ones before them in .1.
    EXPECT_NE(dir.Read("ecf.log").find("linha 39\r\n"), std::string::npos);
    const std::string anterior = dir.Read("ecf.log.1");
    EXPECT_EQ(anterior.find("linha 39"), std::string::npos);
    EXPECT_NE(anterior.find("linha "), std::string::npos);
}

}  // namespace
}  // namespace zorv::test
