// The report and file operations of the printer component: the Z reduction with the state
// read around it, the detail-tape check, the fiscal-memory reading into a file, the signed
// mirror with its key from the event or from the key file setting, aliquot programming and
// the CAT 52 files of the driver base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "fiscal/cupom_driver_gravador.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

class Relatorios : public ::testing::Test, public ECFGravador {
  protected:
    ScratchDir dir;
};

TEST_F(Relatorios, ReducaoZReadsTheStateBeforeAndAfterAlsoOnFailure) {
    std::vector<std::string> eventos;
    std::string log;
    ecf.OnAntesReducaoZ = [&] {
        eventos.push_back("antes");
        log = ecf.ComandoLOG();
    };
    ecf.OnDepoisReducaoZ = [&] { eventos.push_back("depois"); };
    ecf.OnChangeEstado = [&](TFiscECFEstado, TFiscECFEstado novo) {
        eventos.push_back("estado " + EstadoNome(novo));
    };
    ecf.ReducaoZ();
    EXPECT_EQ(driver().chamadas, (std::vector<std::string>{"Estado", "ReducaoZ", "Estado"}));
    EXPECT_EQ(eventos, (std::vector<std::string>{"estado estLivre", "antes", "estado estBloqueada",
                                                 "depois"}));
    EXPECT_EQ(log, "ReducaoZ( 30/12/1899 00:00:00 )");

    driver().chamadas.clear();
    eventos.clear();
    driver().falhaEm = "ReducaoZ";
    EXPECT_THROW(ecf.ReducaoZ(), EFiscECFErro);
    EXPECT_EQ(driver().chamadas, (std::vector<std::string>{"Estado", "ReducaoZ", "Estado"}));
    EXPECT_EQ(eventos, std::vector<std::string>{"antes"});

    ecf.OnErrorReducaoZ = [](bool& tratado) { tratado = true; };
    ecf.ReducaoZ();
    EXPECT_EQ(eventos.back(), "depois");
}

TEST_F(Relatorios, DetailTapeOperationsNeedAnMfdPrinter) {
    TFiscECFLinhas linhas;
    for (auto operacao : std::vector<std::function<void()>>{
             [&] { ecf.ArquivoMFD_DLL(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1), "x"); },
             [&] { ecf.LeituraMFDSerial(linhas, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1)); },
             [&] {
                 ecf.GerarArquivoCotepe1704("x", EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1));
             },
         }) {
        try {
            operacao();
            ADD_FAILURE();
        } catch (const EFiscECFErro& e) {
            EXPECT_STREQ(e.what(), "ECF Gravador não é MFD");
        }
    }
    EXPECT_TRUE(driver().arquivosMFD.empty());

    driver().MFD = true;
    ecf.ArquivoMFD_DLL(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 2), dir.File("mfd.txt"));
    EXPECT_EQ(ecf.ComandoLOG(),
              "ArquivoMFD_DLL( 01/03/2026 , 02/03/2026 , " + dir.File("mfd.txt") + " ) ");
    // The driver base reads no detail tape.
    EXPECT_THROW(ecf.LeituraMFDSerial(linhas, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 1)),
                 EFiscECFCMDInvalido);
}

TEST_F(Relatorios, FiscalMemoryReadingIntoAFileReplacesIt) {
    dir.Write("lmf.txt", "conteudo antigo, bem mais longo que a leitura nova\r\n");
    ecf.LeituraMemoriaFiscalSerial(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31),
                                   dir.File("lmf.txt"), true);
    EXPECT_EQ(dir.Read("lmf.txt"), "LEITURA DA MEMORIA FISCAL\r\nTOTAL 12,30\r\n");
    EXPECT_EQ(ecf.ComandoLOG(), "LeituraMemoriaFiscalSerial( 01/03/2026 , 31/03/2026 , " +
                                    dir.File("lmf.txt") + " ,-1 )");
}

TEST_F(Relatorios, FiscalMemoryLinesComeBackFromThePrintersCodePage) {
    ecf.SetPaginaDeCodigo(850);
    driver().linhasLMF = {"LEITURA DA MEM\xe0RIA FISCAL", "REDU\x80\xc7O"};
    TFiscECFLinhas linhas = {"velha"};
    ecf.LeituraMemoriaFiscalSerial(linhas, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 2));
    EXPECT_EQ(linhas, (TFiscECFLinhas{"LEITURA DA MEMÓRIA FISCAL", "REDUÇÃO"}));
}

TEST_F(Relatorios, MirrorIsSignedWithTheKeyFileOfTheSetting) {
    ASSERT_EQ(
        std::system(
            ("openssl genrsa -out '" + dir.File("chave.pem") + "' 1024 >/dev/null 2>&1").c_str()),
        0);
    // No key, an unreadable one or a file that is no key: refused before the printer is read,
    // so nothing is written.
    const std::pair<std::string, std::string> semChave[] = {
        {"", "não está configurada"},
        {dir.File("falta.pem"), "Não foi possível ler a chave"},
        {dir.File("chave.txt"), "não contém uma chave privada RSA"},
    };
    dir.Write("chave.txt", "isto não é uma chave");
    for (const auto& [arquivo, mensagem] : semChave) {
        ecf.ArquivoChaveRSA = arquivo;
        try {
            ecf.GerarEspelhoLMF(dir.File("LMFC.txt"), EncodeDate(2026, 3, 1),
                                EncodeDate(2026, 3, 2));
            FAIL() << arquivo;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(mensagem), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.File("LMFC.txt")));
    }

    ecf.ArquivoChaveRSA = dir.File("chave.pem");
    ecf.GerarEspelhoLMF(dir.File("LMFC.txt"), EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 2));
    std::string assinado = dir.Read("LMFC.txt");
    ASSERT_EQ(assinado.rfind("LEITURA DA MEMORIA FISCAL\r\nTOTAL 12,30\r\nEAD", 0), 0u);
    EXPECT_EQ(assinado.size(), 40u + 3u + 256u);

    // A key given by the event wins over the file; a signing event replaces the signer.
    std::string pedida;
    ecf.OnPAFGetKeyRSA = [&](std::string& chave) { pedida = "sim", chave = "invalida"; };
    EXPECT_THROW(ecf.AssinarArquivo(dir.File("LMFC.txt")), std::exception);
    EXPECT_EQ(pedida, "sim");
    std::string calculado;
    ecf.OnPAFCalcEAD = [&](const std::string& arquivo) { calculado = arquivo; };
    ecf.AssinarArquivo(dir.File("LMFC.txt"));
    EXPECT_EQ(calculado, dir.File("LMFC.txt"));
    EXPECT_EQ(dir.Read("LMFC.txt"), assinado);
}

TEST_F(Relatorios, CotepeFileIsWrittenWithFinalityOneThenSigned) {
    ASSERT_EQ(
        std::system(
            ("openssl genrsa -out '" + dir.File("chave.pem") + "' 1024 >/dev/null 2>&1").c_str()),
        0);
    const std::string pem = dir.Read("chave.pem");
    ecf.OnPAFGetKeyRSA = [&](std::string& chave) { chave = pem; };
    driver().MFD = true;
    dir.Write("Cotepe.txt", "E00|registro\r\n");  // what the maker's library would write
    ecf.GerarArquivoCotepe1704(dir.File("Cotepe.txt"), EncodeDate(2026, 3, 1),
                               EncodeDate(2026, 3, 2));
    EXPECT_EQ(driver().arquivosMFD, std::vector<std::string>{dir.File("Cotepe.txt") + "#1"});
    EXPECT_EQ(dir.Read("Cotepe.txt").rfind("E00|registro\r\nEAD", 0), 0u);
}

TEST_F(Relatorios, AliquotProgrammingIsLoggedAndPassedOn) {
    ecf.ProgramaAliquota(18.5, 'S');
    EXPECT_EQ(driver().chamadas.back(), "ProgramaAliquota(18.500000,S,)");
    EXPECT_EQ(ecf.ComandoLOG(), "ProgramaAliquota( 18,5 , S ,  )");
}

TEST_F(Relatorios, ReportLinesGoInBlocksOfTheBufferWrappedToTheColumns) {
    const std::string texto = "LINHA UM\nUMA LINHA LONGA DEMAIS\nFIM";
    ecf.AbreRelatorioGerencial(3);
    ecf.LinhaRelatorioGerencial(texto);
    EXPECT_EQ(driver().linhas, std::vector<std::string>{texto});  // no buffer: one piece

    driver().linhas.clear();
    driver().Colunas = 10;
    ecf.SetMaxLinhasBuffer(2);
    ecf.LinhaRelatorioGerencial(texto);
    EXPECT_EQ(driver().linhas,
              (std::vector<std::string>{"LINHA UM\nUMA LINHA \n", "LONGA DEMA\nIS\n", "FIM"}));
    EXPECT_EQ(ecf.ComandoLOG(), "LinhaRelatorioGerencial( \"" + texto + "\",0 )");
}

TEST_F(Relatorios, AFailedBlockIsSentOnceMoreAfterReopeningWhenThePrinterIsFree) {
    driver().Colunas = 10;
    ecf.SetMaxLinhasBuffer(1);
    ecf.AbreRelatorioGerencial(3);
    driver().chamadas.clear();
    driver().falhaEm = "LinhaRelatorioGerencial";
    driver().vezesFalha = 1;
    ecf.LinhaRelatorioGerencial("A\nB");
    EXPECT_EQ(
        driver().chamadas,
        (std::vector<std::string>{"LinhaRelatorioGerencial", "Estado", "AbreRelatorioGerencial(3)",
                                  "LinhaRelatorioGerencial", "LinhaRelatorioGerencial"}));
    EXPECT_EQ(driver().linhas, (std::vector<std::string>{"A\n", "B"}));
    EXPECT_EQ(driver().timeOutAoReabrir, 5);  // at least 5 s during the recovery
    EXPECT_EQ(ecf.TimeOut(), 3);

    // Failing again, or a printer still inside a document: the first error, no reopening.
    struct Caso {
        int vezes;
        TFiscECFEstado estado;
        size_t reaberturas;
    };
    for (const Caso& c : {Caso{2, estLivre, 1}, Caso{-1, estRelatorio, 0}}) {
        driver().chamadas.clear();
        driver().vezesFalha = c.vezes;
        driver().estado = c.estado;
        try {
            ecf.LinhaRelatorioGerencial("A\nB");
            ADD_FAILURE();
        } catch (const EFiscECFErro& e) {
            EXPECT_STREQ(e.what(), "Falha de teste");
        }
        EXPECT_EQ(std::count(driver().chamadas.begin(), driver().chamadas.end(),
                             "AbreRelatorioGerencial(3)"),
                  static_cast<long>(c.reaberturas));
        EXPECT_EQ(ecf.TimeOut(), 3);
    }
}

TEST_F(Relatorios, LinkedVoucherLinesReopenTheVoucherWithItsArguments) {
    ecf.SetMaxLinhasBuffer(1);
    ecf.AbreCupomVinculado("000123", "02", 10);
    driver().chamadas.clear();
    driver().falhaEm = "LinhaCupomVinculado";
    driver().vezesFalha = 1;
    ecf.LinhaCupomVinculado("VIA DO CLIENTE");
    EXPECT_EQ(driver().chamadas,
              (std::vector<std::string>{"LinhaCupomVinculado", "Estado",
                                        "AbreCupomVinculado(000123,02)", "LinhaCupomVinculado"}));
}

TEST(RelatoriosBematech, CreditVoucherReversalIsNotImplementedForThePrinter) {
    ScriptedUIServices ui;
    TFiscECF bematech{ui, TestClock(), TestMonotonicClock()};
    bematech.SetModelo(ecfBematech);
    try {
        bematech.EstornaCCD();
        ADD_FAILURE();
    } catch (const EFiscECFCMDInvalido& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Procedure: EstornaCCD \r\n não implementada para a Impressora: Bematech", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(bematech.ComandoLOG(), "EstornaCCD( -1 )");
}

}  // namespace
}  // namespace zorv::test
