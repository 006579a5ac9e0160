// The driver's layer over the printer maker's library, against stand-in libraries loaded for
// real (tests/fiscal/bematech/biblioteca_teste) while the driver is active on the emulator:
// the exact message of each failure, and the port closed, the library unloaded and the
// driver active again after every one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/config_store.h"
#include "core/text_lines.h"
#include "fiscal/bematech/biblioteca_fixture.h"

namespace zorv {
namespace {

class BibliotecaFabricante : public test::BibliotecaNoEmulador {
  protected:
    void SetUp() override {
        BibliotecaNoEmulador::SetUp();
        saida = pasta.File("saida.txt");
        // A file already at the output path makes the success checks strict: a driver that only
        // looked for the file's existence would take this old one for a new result.
        pasta.Write("saida.txt", "arquivo de uma geração anterior\n");
    }

    // The stand-in built for `caso`, copied into the test's own folder so its call log is
    // this test's alone.
    void Usa(const std::string& caso) {
        const char* build = std::getenv("ZORVECF_BUILD_DIR");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(build, nullptr);
        std::filesystem::copy_file(std::string(build) + "/tests/bemafi/" + caso + "/libbemafi32.so",
                                   pasta.File("libbemafi32.so"));
    }

    // Finality 1 over two days; the dates reach the library as 11/03/2024 and 12/03/2024.
    void CotepeDe11a12() {
        ecf.ArquivoMFD_DLL(EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 12), saida,
                           kTodosDocumentos, 1);
    }

    std::vector<std::string> Chamadas() const { return QuebrarLinhas(pasta.Read("chamadas.log")); }

    // The port is closed when it was opened, the library unloaded last, and the driver
    // talks to the printer again.
    void VerificaDevolvido(bool portaAberta) {
        // At least two lines are required before front, back and the line before the last are
        // read.
        const auto c = Chamadas();
        ASSERT_GE(c.size(), 2u);
        EXPECT_EQ(c.front(), "carregada");
        EXPECT_EQ(c.back(), "descarregada");
        if (portaAberta) {
            EXPECT_EQ(c[c.size() - 2], "FechaPortaSerial");
        }
        EXPECT_TRUE(test::Bematech(ecf).Ativo());
        // Being active is not enough; a real register read proves the serial port is usable again
        // after the library had it.
        EXPECT_NO_THROW(test::Bematech(ecf).NumCupom());
    }

    std::string saida;
};

TEST_F(BibliotecaFabricante, MissingFunctionNamesItAndTheLibrary) {
    Usa("SEM_ARQUIVO_MFD");
    EXPECT_EQ(Erro([&] { CotepeDe11a12(); }),
              "Erro ao carregar a função:Bematech_FI_ArquivoMFDPath de: " + pasta.path() +
                  "/libbemafi32.so");
    VerificaDevolvido(false);
    EXPECT_EQ(Chamadas().size(), 2u);  // nothing called
}

TEST_F(BibliotecaFabricante, OlderVersionIsRefusedComparedAsNumbers) {
    Usa("VERSAO_ANTIGA");
    EXPECT_EQ(Erro([&] { CotepeDe11a12(); }),
              "A versão de Bemafi32.dll é: 6.1.1.5\r\nVocê deve atualizar para no mímimo: 6.1.1.6");
    VerificaDevolvido(false);
}

TEST_F(BibliotecaFabricante, PortThatDoesNotOpenIsStillClosedAfterwards) {
    Usa("PORTA_FALHA");
    EXPECT_EQ(Erro([&] { CotepeDe11a12(); }),
              "Erro em Bematech_FI_AbrePortaSerial\r\nCod.: -5 - Erro ao Abrir a Porta de "
              "Comunicação");
    VerificaDevolvido(true);
    // The five lines are the load, ReloadINIFile, one AbrePortaSerial, FechaPortaSerial and the
    // unload.
    EXPECT_EQ(Chamadas().size(), 5u);  // opened once: -5 is not retried
}

TEST_F(BibliotecaFabricante, FileCallAnsweringZeroGivesTheLibraryResultText) {
    Usa("ARQUIVO_FALHA");
    EXPECT_EQ(Erro([&] { CotepeDe11a12(); }),
              "Erro ao executar xBematech_FI_ArquivoMFDPath.\r\nCod.: 0 - Erro de Comunicação !");
    VerificaDevolvido(true);
}

TEST_F(BibliotecaFabricante, SuccessWithoutTheFileIsAnErrorEvenWithAnOldFileThere) {
    Usa("ARQUIVO_NAO_GERADO");
    EXPECT_EQ(Erro([&] { CotepeDe11a12(); }),
              "Erro na execução de xBematech_FI_ArquivoMFDPath.\r\nArquivo: \"" + saida +
                  "\" não gerado");
    VerificaDevolvido(true);
}

TEST_F(BibliotecaFabricante, MissingIniIsWrittenAndThePortOpenedOnceMore) {
    Usa("PORTA_MENOS_4");
    EXPECT_FALSE(pasta.Exists("BemaFi32.INI"));
    CotepeDe11a12();
    VerificaDevolvido(true);
    const std::vector<std::string> esperado = {
        "carregada",
        "ReloadINIFile",
        "AbrePortaSerial sem INI",
        "AbrePortaSerial com INI",
        "ArquivoMFDPath 11/03/2024 12/03/2024 D 1 1 " + saida,
        "FechaPortaSerial",
        "descarregada"};
    EXPECT_EQ(Chamadas(), esperado);
    const std::string ini = pasta.File("BemaFi32.INI");
    EXPECT_EQ(LerConfiguracao(ini, "Sistema", "", "Porta"), ecf.Porta());
    EXPECT_EQ(LerConfiguracao(ini, "Sistema", "", "ControlePorta"), "1");
    EXPECT_EQ(LerConfiguracao(ini, "Sistema", "", "Path"), pasta.path() + "/");
    EXPECT_EQ(pasta.Read("saida.txt"),
              "ArquivoMFDPath 11/03/2024 12/03/2024 D 1 1\n");  // the old file is gone
}

// Checks the text form of the arguments: coupon numbers are padded to six digits with type C,
// dates are written day first with type D, and a full download passes two empty limits, which
// leaves three spaces after the 0.
TEST_F(BibliotecaFabricante, EachFileOperationCallsItsFunction) {
    Usa("ok");
    struct Caso {
        std::function<void()> operacao;
        std::string chamada;
    };
    const std::vector<Caso> casos = {
        {[&] { ecf.Driver().ArquivoMFD_DLL(12, 345, saida, kTodosDocumentos, 2); },
         "ArquivoMFDPath 000012 000345 C 1 2 "},
        {[&] {
             ecf.Driver().EspelhoMFD_DLL(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 2), saida);
         },
         "EspelhoMFD 01/03/2024 02/03/2024 D "},
        {[&] { ecf.Driver().EspelhoMFD_DLL(7, 9, saida); }, "EspelhoMFD 000007 000009 C "},
        {[&] { ecf.Driver().ArquivoMF_DLL(saida); }, "DownloadMF "},
        {[&] { ecf.Driver().ArquivoMFD_DLL(saida); }, "DownloadMFD 0   "},
    };
    for (const Caso& caso : casos) {
        // The log is opened for appending, so without this the second case would find twelve
        // lines.
        std::filesystem::remove(pasta.File("chamadas.log"));
        caso.operacao();
        const auto c = Chamadas();
        ASSERT_EQ(c.size(), 6u) << caso.chamada;
        // Index 3 follows the load, ReloadINIFile and AbrePortaSerial.
        EXPECT_EQ(c[3], caso.chamada + saida);
        VerificaDevolvido(true);
    }
}

TEST_F(BibliotecaFabricante, FinalitiesFiveAndSixDoNothingAndSevenWantsOneMonth) {
    Usa("ok");
    for (int finalidade : {5, 6})
        ecf.ArquivoMFD_DLL(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 2), saida, kTodosDocumentos,
                           finalidade);
    // Loading alone would create the log, so its absence shows the library was not even loaded.
    EXPECT_FALSE(pasta.Exists("chamadas.log"));
    // 1 February to 2 March touches two months and is refused.
    EXPECT_EQ(Erro([&] {
                  ecf.ArquivoMFD_DLL(EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 2), saida,
                                     kTodosDocumentos, 7);
              }),
              "Permitido somente o período de um mês.");
    EXPECT_TRUE(test::Bematech(ecf).Ativo());
}

}  // namespace
}  // namespace zorv
