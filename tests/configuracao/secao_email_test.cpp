/*
 * Checks that the e-mail settings survive the trip through the ini file, from defaults over an
 * empty home to a write and read back, a refused write and a password that cannot be opened. Every
 * test builds a scratch home first, so the calls work on a ZorvECF.ini of its own, and those that
 * deal with the password add a key file. Where a test needs a state before the call it checks, it
 * plants single keys with GravarConfiguracao, which stores them as given.
 */
#include "configuracao/secao_email.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/config_store.h"
#include "core/secret_env.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

using test::ScratchHome;
using test::ScratchKeyFile;

TEST(CfgEmail, MissingKeysTakeTheWindowDefaults) {
    ScratchHome home;
    ScratchKeyFile chave;
    const TCfgEmail cfg = LerCfgEmail(TConfiguracao());
    EXPECT_EQ(cfg.Remetente, "Coloque aqui o nome Fantasia ou Razão Social");
    EXPECT_EQ(cfg.Conta, "voce");
    EXPECT_EQ(cfg.Senha, "");
    // The default server has to carry a port, because GravarCfgEmail refuses a server without one.
    EXPECT_TRUE(SMTPTemPorta(cfg.SMTP)) << cfg.SMTP;
    EXPECT_NE(cfg.Endereco.find('@'), std::string::npos);
    EXPECT_TRUE(cfg.RequerConexaoSegura);
    EXPECT_TRUE(LerRequerConexaoSegura(TConfiguracao()));
    EXPECT_EQ(LerCertificadoCA(TConfiguracao()), "");
}

TEST(CfgEmail, WritesTheSixKeysWithThePasswordProtectedAndReadsThemBack) {
    ScratchHome home;
    ScratchKeyFile chave;
    TCfgEmail cfg{"Mercearia São João",
                  "loja@mercearia.com.br",
                  "smtp.mercearia.com.br:465",
                  "loja@mercearia.com.br",
                  "segredo-123",
                  false,
                  "",
                  ""};
    GravarCfgEmail(TConfiguracao(), cfg);

    const std::string ini = home.Read("ZorvECF.ini");
    // The search covers the whole file, so the plain password may not turn up under any other key
    // either.
    EXPECT_EQ(ini.find("segredo-123"), std::string::npos) << ini;
    // Growing offsets prove the order of the keys. A key that is absent gives npos, the largest
    // size_t, so it fails the comparison with the key after it.
    const size_t remetente = ini.find("Remetente="), endereco = ini.find("Endereco="),
                 smtp = ini.find("SMTP="), conta = ini.find("Conta="), senha = ini.find("Senha="),
                 seguro = ini.find("RequerConexaoSegura=N");
    EXPECT_LT(remetente, endereco);
    EXPECT_LT(endereco, smtp);
    EXPECT_LT(smtp, conta);
    EXPECT_LT(conta, senha);
    EXPECT_LT(senha, seguro);
    // The last key has no successor to compare with, and npos would pass the check above, so its
    // presence is tested apart.
    EXPECT_NE(seguro, std::string::npos);

    const TCfgEmail lido = LerCfgEmail(TConfiguracao());
    EXPECT_EQ(lido.Remetente, cfg.Remetente);
    EXPECT_EQ(lido.SMTP, cfg.SMTP);
    EXPECT_EQ(lido.Senha, "segredo-123");
    EXPECT_FALSE(lido.RequerConexaoSegura);
    EXPECT_FALSE(LerRequerConexaoSegura(TConfiguracao()));
}

TEST(CfgEmail, ServerWithoutPortIsRefusedAndNothingIsWritten) {
    ScratchHome home;
    ScratchKeyFile chave;
    // An older value gives the file some content, so a write that stopped halfway would show in
    // the comparison at the end.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "Antigo", "Remetente");
    const std::string antes = home.Read("ZorvECF.ini");
    TCfgEmail cfg{"Novo", "a@b.com", "smtp.b.com", "a@b.com", "x", true, "", ""};
    try {
        GravarCfgEmail(TConfiguracao(), cfg);
        // FAIL leaves the test at once, so the comparison of the file runs only after a refusal.
        FAIL() << "aceitou um servidor sem porta";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), kMsgPortaSMTP);
    }
    EXPECT_EQ(home.Read("ZorvECF.ini"), antes);
}

TEST(CfgEmail, DamagedPasswordReadsEmptyWithTheReasonAndTheOtherKeysStay) {
    ScratchHome home;
    ScratchKeyFile chave;
    // The ENC1: prefix marks the value as protected. Without it the text would be taken as a plain
    // password and returned as it is.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "ENC1:AAAAdanificada==", "Senha");
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "smtp.loja.test:587", "SMTP");
    const TCfgEmail cfg = LerCfgEmail(TConfiguracao());
    EXPECT_EQ(cfg.Senha, "");
    EXPECT_NE(cfg.ErroSenha.find("danificada"), std::string::npos) << cfg.ErroSenha;
    EXPECT_EQ(cfg.SMTP, "smtp.loja.test:587");
    // The same damage has two outcomes: LerCfgEmail notes it in ErroSenha and goes on with the
    // other keys, while LerSenhaEmail throws.
    EXPECT_THROW(LerSenhaEmail(TConfiguracao()), std::runtime_error);
}

TEST(CfgEmail, CertificateAuthorityFileIsResolvedAgainstTheProgramFolder) {
    ScratchHome home;
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "ca-da-loja.pem",
                       chaves::kEmailCertificadoCA.chave);
    EXPECT_EQ(LerCertificadoCA(TConfiguracao()), home.File("ca-da-loja.pem"));
}

}  // namespace
}  // namespace zorv
