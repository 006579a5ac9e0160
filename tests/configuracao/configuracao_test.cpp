// The settings object over ZorvECF.ini: every key of the table read with its default and its
// conversion, written back and read again; and a file as the shops have it read the same way.
#include "configuracao/configuracao.h"

#include <gtest/gtest.h>

#include "configuracao/secao_config.h"
#include "configuracao/secao_email.h"
#include "configuracao/secao_portas.h"
#include "core/paths.h"
#include "core/secret_store.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

using test::ScratchHome;

// Each key of the table: what a missing key reads as, a value written through the object, and
// what it then reads as with the key's conversion.
TEST(Configuracao, EveryKeyReadsItsDefaultThenWhatWasWrittenWithItsConversion) {
    ScratchHome home;
    const TConfiguracao ini;
    struct Caso {
        const TChave& chave;
        std::string padraoLido;  // through the key's conversion
        std::string gravado;
        std::string lido;
    };
    const std::string pasta = ProgramFolder();
    const Caso casos[] = {
        {chaves::kEmailRemetente, "Coloque aqui o nome Fantasia ou Razão Social",
         "Padaria São João", "Padaria São João"},
        {chaves::kEmailSMTP, "smtp.seuprovedor.com.br:587", "smtp.loja.test:465",
         "smtp.loja.test:465"},
        {chaves::kEmailSMTPEnvio, "smtp.zorvcomercio.com.br:587", "smtp.loja.test:465",
         "smtp.loja.test:465"},
        {chaves::kEmailRequerConexaoSegura, "S", "N", "N"},
        {chaves::kEmailRequerConexaoSegura, "S", "sim", "N"},  // only "S" is yes
        {chaves::kEmailCertificadoCA, "", "ca.pem", ResolveProgramFile("ca.pem")},
        {chaves::kEmailSenha, "", "segredo da loja", "segredo da loja"},
        {chaves::kBancoServidor, "", "192.168.0.10:5432", "192.168.0.10:5432"},
        {chaves::kBancoSenha, "", "senha-do-banco", "senha-do-banco"},
        {chaves::kBancoSenhaDiario, "", "senha-do-diario", "senha-do-diario"},
        {chaves::kBibliotecaPasta, "", "Bemafi", ResolveProgramFile("Bemafi")},
        {chaves::kBibliotecaChavePrivada, "", "-----BEGIN", "-----BEGIN"},
        {chaves::kAssinaturaChavePrivada, "", "C:\\Zorv\\ZorvECF\\chave.pem",
         ResolveProgramFile("C:\\Zorv\\ZorvECF\\chave.pem")},
    };
    auto lido = [&](const TChave& k) -> std::string {
        switch (k.conversao) {
            case TConversao::SimNao:
                return ini.LerSimNao(k) ? "S" : "N";
            case TConversao::Caminho:
                return ini.LerCaminho(k);
            case TConversao::Senha:
                return ini.LerSenha(k);
            case TConversao::Texto:
                break;
        }
        return ini.Ler(k);
    };
    for (const Caso& c : casos) {
        std::remove(ini.Caminho().c_str());
        EXPECT_EQ(lido(c.chave), c.padraoLido) << c.chave.secao << " " << c.chave.chave;
        if (c.chave.conversao == TConversao::Senha) {
            ini.GravarSenha(c.chave, c.gravado);
            // Kept protected in the file, never in the clear.
            EXPECT_TRUE(IsProtectedSecret(ini.Ler(c.chave))) << c.chave.chave;
            EXPECT_EQ(home.Read("ZorvECF.ini").find(c.gravado), std::string::npos);
        } else {
            ini.Gravar(c.chave, c.gravado);
        }
        EXPECT_EQ(lido(c.chave), c.lido) << c.chave.secao << " " << c.chave.chave;
    }
}

// A settings file as an earlier version left it: cp1252 text, CRLF, a password protected in
// place, keys of every section. Each part reads it as before, and writing [Config] and [Email]
// leaves the other sections' lines as they were.
TEST(Configuracao, AFileOfTheShopsReadsTheSameThroughEachPart) {
    ScratchHome home;
    const std::string senhaEmail = ProtectSecret("senha do email");
    const std::string outrasSecoes =
        "[Portas]\r\nCOM1=/dev/ttyUSB3\r\nLPT2=/dev/usb/lp1\r\n"
        "[Banco]\r\nServidor=10.0.0.5:5433\r\nSenha=em claro\r\n"
        "[Assinatura]\r\nChavePrivada=chave.pem\r\n";
    home.Write("ZorvECF.ini",
               "[Config]\r\nEmpresa_RazaoSocial=Padaria S\xE3o Jo\xE3o\r\n"
               "Empresa_QtdeDecimais=3\r\nUtilizaImpressoraFiscal=N\r\nPesquisa=N\r\n"
               "[Email]\r\nRemetente=A\xE7ougue\r\nSMTP=smtp.loja.test:587\r\nSenha=" +
                   senhaEmail + "\r\nRequerConexaoSegura=N\r\n" + outrasSecoes);
    const TConfiguracao ini;

    TMainSettings config;
    config.Load(ini);
    EXPECT_EQ(config.Empresa_RazaoSocial, "Padaria São João");
    EXPECT_EQ(config.Empresa_QtdeDecimais, 3);
    EXPECT_FALSE(config.UtilizaImpressoraFiscal);
    EXPECT_EQ(config.MensagemPromocional, "VOLTE SEMPRE");  // missing: its default
    EXPECT_FALSE(PesquisaEmQualquerParte(ini));

    const TCfgEmail email = LerCfgEmail(ini);
    EXPECT_EQ(email.Remetente, "Açougue");
    EXPECT_EQ(email.Senha, "senha do email");
    EXPECT_FALSE(email.RequerConexaoSegura);
    EXPECT_EQ(email.Conta, "voce");
    EXPECT_EQ(ini.Ler(chaves::kEmailContaEnvio), "arquivos@zorvcomercio.com.br");

    const auto portas = PortasConfiguradas(ini);
    EXPECT_EQ(portas("COM1", ""), "/dev/ttyUSB3");
    EXPECT_EQ(portas("LPT2", "/dev/lp1"), "/dev/usb/lp1");
    EXPECT_EQ(portas("COM2", "nenhuma"), "nenhuma");

    EXPECT_EQ(ini.Ler(chaves::kBancoServidor), "10.0.0.5:5433");
    EXPECT_EQ(ini.LerSenha(chaves::kBancoSenha), "em claro");  // typed in the clear
    EXPECT_EQ(ini.LerCaminho(chaves::kAssinaturaChavePrivada), ResolveProgramFile("chave.pem"));

    config.Save(ini);
    GravarCfgEmail(ini, email);
    const std::string depois = home.Read("ZorvECF.ini");
    EXPECT_NE(depois.find(outrasSecoes), std::string::npos) << depois;
    EXPECT_EQ(depois.find("senha do email"), std::string::npos);
    EXPECT_EQ(LerCfgEmail(ini).Senha, "senha do email");
    TMainSettings denovo;
    denovo.Load(ini);
    EXPECT_EQ(denovo.Empresa_RazaoSocial, "Padaria São João");
}

}  // namespace
}  // namespace zorv
