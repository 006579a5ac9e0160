// The settings window's table without widgets: Restaurar and Aplicar between the in-memory
// settings and the form.
#include "regras_configuracao/campos_config.h"

#include <gtest/gtest.h>

#include <map>

namespace zorv {
namespace {

// Every held key of section Config with its value as text.
std::map<std::string, std::string> Valores(const TMainSettings& s) {
    std::map<std::string, std::string> valores;
    // A key is read through whichever of its member pointers is set. One with none set stays out
    // of the map, so the comparisons below don't cover it.
    for (const ConfigKey& k : kConfigKeys) {
        if (k.text) valores[k.key] = s.*k.text;
        if (k.yesNo) valores[k.key] = s.*k.yesNo ? "S" : "N";
        if (k.number) valores[k.key] = std::to_string(s.*k.number);
    }
    return valores;
}

// The 3 decimals sit at the top of the range LimitarDecimais allows, so a round trip through the
// form returns them unchanged.
TMainSettings Preenchidas() {
    TMainSettings s;
    s.ECF_Porta = "3";
    s.FonteDados = "/srv/loja/ZorvECF.abs";
    s.MultiUsuario = "S";
    s.AbreCadProdutos = "S";
    s.CupomVinculado = false;
    s.Empresa_Edrc = "RUA DAS FLORES, 120";
    s.Empresa_Bairro = "CENTRO";
    s.Empresa_QtdeDecimais = 3;
    return s;
}

TEST(CamposConfig, AplicarWithoutChangesLeavesEverySettingAsItWas) {
    TMainSettings s = Preenchidas();
    // Taken before the call because Aplicar writes into the same object.
    const auto antes = Valores(s);
    Aplicar(Restaurar(s), s);
    EXPECT_EQ(Valores(s), antes);
}

TEST(CamposConfig, OneFieldChangesOneSetting) {
    const std::pair<const char*, const char*> casos[] = {
        {"EdtEdrc", "Empresa_Edrc"},
        {"EdtBairro", "Empresa_Bairro"},
        {"CmbBxImprFiscal", "ImprFiscal"},
        {"EdtFonteDados", "FonteDados"},
    };
    for (const auto& [controle, chave] : casos) {
        TMainSettings s = Preenchidas();
        // The whole table is compared with just one key replaced, so a control that also touched a
        // second setting would fail too.
        auto esperado = Valores(s);
        TFormConfig form = Restaurar(s);
        form.Textos[controle] = "NOVO";
        Aplicar(form, s);
        esperado[chave] = "NOVO";
        EXPECT_EQ(Valores(s), esperado) << controle;
    }
    TMainSettings s = Preenchidas();
    TFormConfig form = Restaurar(s);
    // Each new value differs from the one Preenchidas sets ("S", false, "3"), so a control that is
    // ignored shows up.
    form.Marcados["CkBxMultiUsuario"] = false;
    form.Marcados["CkBxCupomVinculado"] = true;
    form.Porta = "1";
    Aplicar(form, s);
    EXPECT_EQ(s.MultiUsuario, "N");
    EXPECT_TRUE(s.CupomVinculado);
    EXPECT_EQ(s.ECF_Porta, "1");
}

TEST(CamposConfig, HandEditedPortIsKeptAndDecimalsAreBroughtIntoRange) {
    TMainSettings s = Preenchidas();
    s.ECF_Porta = "7";
    s.Empresa_QtdeDecimais = 4;
    TFormConfig form = Restaurar(s);
    EXPECT_EQ(form.Porta, "");  // no button checked
    EXPECT_EQ(form.Decimais, 3);
    // An empty Porta means no choice was made, so the stored "7" survives, while the decimals
    // already lowered from 4 to 3 are written back.
    Aplicar(form, s);
    EXPECT_EQ(s.ECF_Porta, "7");
    EXPECT_EQ(s.Empresa_QtdeDecimais, 3);
    // The first pair is spelled out so that the list's element type can be deduced; the bare
    // braces then convert to it.
    for (const auto& [dado, limite] : {std::pair{-1, 0}, {0, 0}, {2, 2}, {9, 3}})
        EXPECT_EQ(LimitarDecimais(dado), limite) << dado;
}

}  // namespace
}  // namespace zorv
