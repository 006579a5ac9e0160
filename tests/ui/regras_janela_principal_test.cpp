/*
 * Runs the main window's centring, title, price format and counter functions on fixed inputs and
 * compares the results. The same cases stand in main_window_rules_test.cpp, so a change to one of
 * these rules has to reach both files.
 */
#include "ui/regras_janela_principal.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(MainWindowRules, PanelIsCentredWithTruncationTowardZero) {
    struct Case {
        int sw, sh, pw, ph, left, top;
    };
    // The odd differences are the telling cases: 800 - 1001 = -201 must give -100, not -101.
    for (Case c : {Case{1024, 768, 1000, 700, 12, 34}, Case{1025, 769, 1000, 700, 12, 34},
                   Case{1920, 1080, 1000, 700, 460, 190}, Case{800, 600, 1000, 700, -100, -50},
                   Case{800, 600, 1001, 703, -100, -51}}) {
        PanelOrigin o = CentralizarPainel(c.sw, c.sh, c.pw, c.ph);
        EXPECT_EQ(o.left, c.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(o.top, c.top) << c.sw << "x" << c.sh;
    }
}

TEST(MainWindowRules, TitleHasAddressThirteenSpacesAndCompany) {
    EXPECT_EQ(TituloJanelaPrincipal("Padaria São João"),
              "ZorvComércio - www.zorvcomercio.com.br             Usuário: Padaria São João");
}

TEST(MainWindowRules, UnitPriceDecimals) {
    struct Case {
        int setting, decimals;
        std::string format;
    };
    // 0, 5 and -1 lie outside the accepted 2 to 4 and must give the same result as 2, in both the
    // decimals and the format.
    for (const Case& c : {Case{2, 2, ",0.00"}, Case{3, 3, ",0.000"}, Case{4, 4, ",0.0000"},
                          Case{0, 2, ",0.00"}, Case{5, 2, ",0.00"}, Case{-1, 2, ",0.00"}}) {
        PriceFormat f = FormatoPrecoUnitario(c.setting);
        EXPECT_EQ(f.decimals, c.decimals) << c.setting;
        EXPECT_EQ(f.displayFormat, c.format) << c.setting;
    }
}

// Covers both sides of the step from singular to plural, plus the empty case, which shows no
// number.
TEST(MainWindowRules, CounterText) {
    EXPECT_EQ(TextoContadorRegistros(0), "sem registros");
    EXPECT_EQ(TextoContadorRegistros(1), "1 registro");
    EXPECT_EQ(TextoContadorRegistros(2), "2 registros");
    EXPECT_EQ(TextoContadorRegistros(125), "125 registros");
}

}  // namespace
}  // namespace zorv
