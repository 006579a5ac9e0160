// The signature line of generated files, checked by the openssl command-line tool: the hex
// after "EAD" must verify as an MD5/RSA signature of everything before the line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>

#include "fiscal/fisc_ead.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

using test::ScratchDir;

int Executa(const std::string& comando) {
    return std::system((comando + " >/dev/null 2>&1").c_str());
}

class AssinaturaEAD : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        chaves = new ScratchDir;
        ASSERT_EQ(Executa("openssl genrsa -out '" + chaves->File("chave.pem") + "' 2048"), 0);
        ASSERT_EQ(Executa("openssl rsa -in '" + chaves->File("chave.pem") + "' -pubout -out '" +
                          chaves->File("pub.pem") + "'"),
                  0);
    }
    static void TearDownTestSuite() {
        delete chaves;
        chaves = nullptr;
    }

    TFiscEAD Assinador() const {
        TFiscEAD ead;
        std::string pem = chaves->Read("chave.pem");
        ead.OnGetChavePrivada = [pem](std::string& chave) { chave = pem; };
        return ead;
    }

    // True when openssl accepts the EAD line of the signed file for the text before it.
    bool Verifica(const std::string& assinado) {
        // The signature line is the last line; its hex may itself contain "EAD".
        size_t pos = assinado.rfind('\n') + 1;
        if (assinado.compare(pos, 3, "EAD") != 0) return false;
        std::string hex = assinado.substr(pos + 3);
        std::string binario;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            binario += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        dir.Write("dados.txt", assinado.substr(0, pos));
        dir.Write("assinatura.bin", binario);
        return Executa("openssl dgst -md5 -verify '" + chaves->File("pub.pem") + "' -signature '" +
                       dir.File("assinatura.bin") + "' '" + dir.File("dados.txt") + "'") == 0;
    }

    static ScratchDir* chaves;
    ScratchDir dir;
};
ScratchDir* AssinaturaEAD::chaves = nullptr;

TEST_F(AssinaturaEAD, SignsTheFileAfterALineBreakInUpperCaseHex) {
    dir.Write("lmf.txt", "LEITURA DA MEMORIA FISCAL\r\nTOTAL 12,30");
    Assinador().AssinarArquivoComEAD(dir.File("lmf.txt"));

    std::string assinado = dir.Read("lmf.txt");
    ASSERT_EQ(assinado.rfind("LEITURA DA MEMORIA FISCAL\r\nTOTAL 12,30\r\nEAD", 0), 0u);
    std::string hex = assinado.substr(assinado.find("EAD") + 3);
    EXPECT_EQ(hex.size(), 512u);  // 2048-bit key, no line break after it
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_TRUE(Verifica(assinado));
    EXPECT_FALSE(Verifica("X" + assinado));  // the check itself tells a changed file
}

TEST_F(AssinaturaEAD, ExistingSignatureLineIsReplacedNotDuplicated) {
    dir.Write("cotepe.txt", "E01linha\r\nE02linha\r\n");
    auto ead = Assinador();
    ead.AssinarArquivoComEAD(dir.File("cotepe.txt"));
    std::string primeira = dir.Read("cotepe.txt");
    // A second signing, also after a stray line break and in lower case, replaces the line.
    dir.Write("cotepe.txt",
              "E01linha\r\nE02linha\r\nead" + primeira.substr(primeira.find("EAD") + 3) + "\r\n");
    ead.AssinarArquivoComEAD(dir.File("cotepe.txt"));

    std::string assinado = dir.Read("cotepe.txt");
    EXPECT_EQ(assinado.rfind("E01linha\r\nE02linha\r\nEAD", 0), 0u);
    EXPECT_EQ(assinado.find("\nEAD"), assinado.rfind("\nEAD"));
    EXPECT_EQ(assinado.find("ead"), std::string::npos);
    EXPECT_TRUE(Verifica(assinado));
}

TEST_F(AssinaturaEAD, LineThatOnlyContainsEadIsNotASignatureLine) {
    dir.Write("f.txt", "TOTAL\r\nSEM EAD\r\n");
    Assinador().AssinarArquivoComEAD(dir.File("f.txt"));
    std::string assinado = dir.Read("f.txt");
    EXPECT_EQ(assinado.rfind("TOTAL\r\nSEM EAD\r\nEAD", 0), 0u);
    EXPECT_TRUE(Verifica(assinado));
}

TEST_F(AssinaturaEAD, MissingOrUnreadableKeyLeavesTheFileAsItWas) {
    const std::string original = "linha\r\nEADABCDEF";
    for (const std::string& chave :
         {std::string(), std::string("nao e uma chave"),
          std::string("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")}) {
        dir.Write("f.txt", original);
        TFiscEAD ead;
        ead.OnGetChavePrivada = [chave](std::string& c) { c = chave; };
        try {
            ead.AssinarArquivoComEAD(dir.File("f.txt"));
            FAIL() << "assinou com a chave \"" << chave << "\"";
        } catch (const EFiscEADErro& e) {
            EXPECT_STREQ(e.what(), "Erro ao ler a Chave");
        }
        EXPECT_EQ(dir.Read("f.txt"), original);
    }
    TFiscEAD semEvento;
    EXPECT_THROW(semEvento.AssinarArquivoComEAD(dir.File("f.txt")), EFiscEADErro);
}

TEST_F(AssinaturaEAD, KeyFileNamedByASettingIsRead) {
    EXPECT_EQ(TFiscEAD::LerArquivoChave(chaves->File("chave.pem")), chaves->Read("chave.pem"));
    EXPECT_EQ(TFiscEAD::LerArquivoChave(dir.File("nao-existe.pem")), "");
    EXPECT_EQ(TFiscEAD::LerArquivoChave(""), "");
}

TEST_F(AssinaturaEAD, MissingFileIsReported) {
    try {
        Assinador().AssinarArquivoComEAD(dir.File("nao-existe.txt"));
        FAIL();
    } catch (const EFiscEADErro& e) {
        EXPECT_EQ(std::string(e.what()), "Arquivo não encontrado: " + dir.File("nao-existe.txt"));
    }
    EXPECT_FALSE(dir.Exists("nao-existe.txt"));
}

}  // namespace
}  // namespace zorv
