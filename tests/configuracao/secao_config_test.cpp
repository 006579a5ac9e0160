/*
 * Checks how the [Config] section of ZorvECF.ini travels between the file and TMainSettings. Most
 * tests put a file into a scratch home, load it, save it again and look at the result through the
 * store itself, so that a mistake shared by Load and Save cannot hide. The scratch home has to
 * exist before the first Load or Save, since the file is looked for there. Pesquisa stands apart:
 * it has its own read and write functions, and Save must leave it alone.
 */
#include "configuracao/secao_config.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/config_store.h"
#include "support/ini_keys.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

using test::ScratchHome;

std::vector<std::string> ConfigKeysInFile(const std::string& content) {
    return test::KeysOfSection(content, "Config");
}

// Reads a key straight from the file, past TMainSettings. The odd default tells a missing key from
// one stored empty.
std::string Ler(const std::string& key) {
    return LerConfiguracao(kArquivoConfiguracao, kSecaoConfig, "<ausente>", key);
}

TEST(MainSettings, KeyTablesAgree) {
    // Every key held in memory is written exactly once at close, and Pesquisa never is.
    std::set<std::string> held, saved;
    for (const ConfigKey& k : kConfigKeys) {
        // A key is tied to at most one member, of text, yes/no or number kind. A key tied to none
        // is not held in memory and so must be absent from the save order.
        int members = (k.text != nullptr) + (k.yesNo != nullptr) + (k.number != nullptr);
        EXPECT_LE(members, 1) << k.key;
        if (members == 1) held.insert(k.key);
    }
    // insert reports false for a key already in the set, so a key listed twice fails here; the
    // comparison of the sets alone would miss it.
    for (std::string_view key : kConfigSaveOrder)
        EXPECT_TRUE(saved.insert(std::string(key)).second);
    EXPECT_EQ(held, saved);
    EXPECT_EQ(held.size(), 27u);
    EXPECT_FALSE(held.count("Pesquisa"));
}

TEST(MainSettings, WithoutFileEveryKeyTakesItsDefault) {
    ScratchHome home;
    TMainSettings s;
    s.Load(TConfiguracao());
    EXPECT_EQ(s.ECF_Porta, "1");
    EXPECT_EQ(s.AliqPadrECF, "II");
    EXPECT_EQ(s.ImprFiscal, "Bematech");
    EXPECT_EQ(s.MensagemPromocional, "VOLTE SEMPRE");
    EXPECT_TRUE(s.UtilizaImpressoraFiscal);
    EXPECT_TRUE(s.UsarAliqPadraoQuandoProdForZero);
    EXPECT_EQ(s.IBPT_Perc_Fed, "0");
    EXPECT_EQ(s.IBPT_Perc_Est, "0");
    EXPECT_EQ(s.IBPT_Perc_Mun, "0");
    EXPECT_EQ(s.IBPT_Chave, "");
    EXPECT_EQ(s.FonteDados, "C:\\Zorv\\ZorvECF\\Dados\\ZorvECF.abs");
    EXPECT_EQ(s.MultiUsuario, "N");
    EXPECT_TRUE(s.CupomVinculado);
    EXPECT_TRUE(s.VisualizarCupomNaoFiscal);
    EXPECT_EQ(s.AbreCadProdutos, "N");
    EXPECT_EQ(s.Empresa_RazaoSocial, kRazaoSocialPadrao);
    EXPECT_EQ(s.Empresa_CNPJ, "3");
    EXPECT_EQ(s.Empresa_IE, "7");
    EXPECT_EQ(s.Empresa_UF, "");
    EXPECT_EQ(s.Empresa_QtdeDecimais, 2);
    EXPECT_EQ(s.Empresa_UsuarioAtual, "");
    EXPECT_EQ(s.IntervaloLeitorCodigoBarras, "30");
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));  // reading creates nothing
}

TEST(MainSettings, SaveWritesTheHeldKeysInCloseOrderWithoutPesquisa) {
    ScratchHome home;
    TMainSettings s;
    s.Load(TConfiguracao());
    s.Save(TConfiguracao());
    // Comparing whole lists checks the order as well, and that no further key of the section was
    // written. Save writes the defaults too, not just changed values.
    std::vector<std::string> expected(kConfigSaveOrder.begin(), kConfigSaveOrder.end());
    EXPECT_EQ(ConfigKeysInFile(home.Read("ZorvECF.ini")), expected);
    EXPECT_EQ(Ler("UtilizaImpressoraFiscal"), "S");
    EXPECT_EQ(Ler("MultiUsuario"), "N");
    EXPECT_EQ(Ler("Empresa_QtdeDecimais"), "2");
    EXPECT_EQ(Ler("Empresa_RazaoSocial"), kRazaoSocialPadrao);
    EXPECT_EQ(Ler("Pesquisa"), "<ausente>");
}

TEST(MainSettings, SaveLeavesPesquisaAsTheProductWindowWroteIt) {
    ScratchHome home;
    // The file holds Pesquisa alone, so Save has to add its keys to the section without replacing
    // what is there.
    home.Write("ZorvECF.ini", "[Config]\r\nPesquisa=N\r\n");
    TMainSettings s;
    s.Load(TConfiguracao());
    s.Save(TConfiguracao());
    EXPECT_EQ(Ler("Pesquisa"), "N");
}

TEST(MainSettings, ChangedValuesSurviveSaveAndLoad) {
    ScratchHome home;
    // Nothing is loaded first: the members not set below are saved with the values they were
    // constructed with.
    TMainSettings s;
    s.ECF_Porta = "3";
    s.UtilizaImpressoraFiscal = false;
    s.CupomVinculado = false;
    s.MultiUsuario = "S";
    s.AbreCadProdutos = "S";
    s.Empresa_RazaoSocial = "Padaria São João";
    s.Empresa_QtdeDecimais = 4;
    s.Empresa_UsuarioAtual = "Maria";
    s.Save(TConfiguracao());
    EXPECT_EQ(Ler("UtilizaImpressoraFiscal"), "N");
    EXPECT_EQ(Ler("Empresa_QtdeDecimais"), "4");

    TMainSettings again;
    again.Load(TConfiguracao());
    EXPECT_EQ(again.ECF_Porta, "3");
    EXPECT_FALSE(again.UtilizaImpressoraFiscal);
    EXPECT_FALSE(again.CupomVinculado);
    EXPECT_TRUE(again.VisualizarCupomNaoFiscal);
    EXPECT_EQ(again.MultiUsuario, "S");
    EXPECT_EQ(again.AbreCadProdutos, "S");
    EXPECT_EQ(again.Empresa_RazaoSocial, "Padaria São João");
    EXPECT_EQ(again.Empresa_QtdeDecimais, 4);
    EXPECT_EQ(again.Empresa_UsuarioAtual, "Maria");
}

TEST(MainSettings, OnlyCapitalSCountsAsYes) {
    struct Case {
        const char* stored;
        bool expected;
    };
    // An empty value is not a missing key: "" reads as no, while VisualizarCupomNaoFiscal, absent
    // from the file, keeps its default of yes.
    for (Case c : {Case{"S", true}, Case{"s", false}, Case{"N", false}, Case{"Sim", false},
                   Case{"", false}, Case{"SS", false}}) {
        ScratchHome home;
        home.Write("ZorvECF.ini", std::string("[Config]\nUtilizaImpressoraFiscal=") + c.stored +
                                      "\nCupomVinculado=" + c.stored + "\n");
        TMainSettings s;
        s.Load(TConfiguracao());
        EXPECT_EQ(s.UtilizaImpressoraFiscal, c.expected) << "'" << c.stored << "'";
        EXPECT_EQ(s.CupomVinculado, c.expected) << "'" << c.stored << "'";
        EXPECT_TRUE(s.VisualizarCupomNaoFiscal);  // missing key keeps its default
    }
}

TEST(MainSettings, MultiUsuarioAndAbreCadProdutosKeepTheirText) {
    ScratchHome home;
    // Both hold yes/no answers elsewhere in these tests but are kept as text, so "s" and "x" must
    // come back as they were and not be turned into "S" or "N".
    home.Write("ZorvECF.ini", "[Config]\nMultiUsuario=s\nAbreCadProdutos=x\n");
    TMainSettings s;
    s.Load(TConfiguracao());
    EXPECT_EQ(s.MultiUsuario, "s");
    EXPECT_EQ(s.AbreCadProdutos, "x");
    s.Save(TConfiguracao());
    EXPECT_EQ(Ler("MultiUsuario"), "s");
    EXPECT_EQ(Ler("AbreCadProdutos"), "x");
}

TEST(MainSettings, QtdeDecimaisFromText) {
    struct Case {
        const char* text;
        int expected;
    };
    // The whole text must be an integer, with blanks around it or a sign allowed. "3,5", "3.0" and
    // "4x" therefore give the default 2 and not their leading digit, and so does 99999999999,
    // which does not fit a 32-bit int. The value is not limited to a range: -1 and 0 come back as
    // they are.
    for (Case c : {Case{"2", 2}, Case{"3", 3}, Case{"4", 4}, Case{" 3 ", 3}, Case{"+4", 4},
                   Case{"-1", -1}, Case{"0", 0}, Case{"", 2}, Case{"abc", 2}, Case{"3,5", 2},
                   Case{"3.0", 2}, Case{"4x", 2}, Case{"99999999999", 2}}) {
        EXPECT_EQ(QtdeDecimaisDoTexto(c.text), c.expected) << "'" << c.text << "'";
    }
}

TEST(MainSettings, NonNumericDecimalsLoadAsTwoAndAreRewrittenAsTwo) {
    ScratchHome home;
    home.Write("ZorvECF.ini", "[Config]\nEmpresa_QtdeDecimais=três\n");
    TMainSettings s;
    s.Load(TConfiguracao());
    EXPECT_EQ(s.Empresa_QtdeDecimais, 2);
    // Saving replaces the unreadable text by the number in use, so the file and the memory agree
    // again.
    s.Save(TConfiguracao());
    EXPECT_EQ(Ler("Empresa_QtdeDecimais"), "2");
}

TEST(MainSettings, MalformedFileNeverThrows) {
    const char* files[] = {
        "",
        "\xFF\xFE\x00\x01garbage\x00\x00",
        "ECF_Porta=2\nno section at all\n",
        "[Config\nECF_Porta=2\n=\n==\n[Config]]\n",
        "[Config]\nECF_Porta\nImprFiscal==x\n\n\n[Config]\nEmpresa_UF=SP\n",
        "[Config]\nEmpresa_RazaoSocial=Padaria S\xE3o Jo\xE3o\n",  // cp1252
    };
    for (const char* content : files) {
        // A new home for each content keeps one file's keys from reaching the next round. Save
        // runs as well, because it has to place its keys among the malformed lines.
        ScratchHome home;
        home.Write("ZorvECF.ini", content);
        TMainSettings s;
        EXPECT_NO_THROW(s.Load(TConfiguracao())) << content;
        EXPECT_NO_THROW(s.Save(TConfiguracao())) << content;
    }
}

TEST(MainSettings, Cp1252CompanyNameReadsAsText) {
    ScratchHome home;
    // The byte E3 is "ã" in cp1252 but no valid UTF-8 before an "o"; the loaded name is expected
    // in UTF-8.
    home.Write("ZorvECF.ini", "[Config]\r\nEmpresa_RazaoSocial=Padaria S\xE3o Jo\xE3o\r\n");
    TMainSettings s;
    s.Load(TConfiguracao());
    EXPECT_EQ(s.Empresa_RazaoSocial, "Padaria São João");
}

TEST(MainSettings, SearchAnywhereIsTheDefaultAndOnlyAnUpperSSelectsIt) {
    ScratchHome home;
    EXPECT_TRUE(PesquisaEmQualquerParte(TConfiguracao()));  // no file
    for (auto [stored, anywhere] : {std::pair{"S", true}, std::pair{"N", false},
                                    std::pair{"s", false}, std::pair{"", false}}) {
        // Stored through the general function, because GravarPesquisaEmQualquerParte writes "S" or
        // "N" and could not produce "s" or an empty value.
        GravarConfiguracao(kArquivoConfiguracao, kSecaoConfig, stored, "Pesquisa");
        EXPECT_EQ(PesquisaEmQualquerParte(TConfiguracao()), anywhere) << stored;
    }
    // A neighbouring key in the same section, to show that writing Pesquisa changes nothing beside
    // it.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoConfig, "123", "ECF_Porta");
    GravarPesquisaEmQualquerParte(TConfiguracao(), true);
    EXPECT_EQ(Ler("Pesquisa"), "S");
    GravarPesquisaEmQualquerParte(TConfiguracao(), false);
    EXPECT_EQ(Ler("Pesquisa"), "N");
    EXPECT_EQ(Ler("ECF_Porta"), "123");  // the other keys stay
}

}  // namespace
}  // namespace zorv
