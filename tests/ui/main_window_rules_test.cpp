/*
 * Checks the rules behind the main window as plain functions, without creating a window. The
 * backup tests feed fixed moments to the name and path functions, including moments that must
 * collide. The remaining tests run small tables of inputs through the centring, title, price
 * format and record counter functions.
 */
#include "ui/main_window_rules.h"

#include <gtest/gtest.h>

#include "data/backup.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

// The name is the last digit of the year, two digits each for month, day and hour, then the last
// digit of the minute. 2026-12-14 15:48 gives 6 12 14 15 8; the seconds play no part.
TEST(BackupFileName, TakesYearDigitMonthDayHourAndMinuteDigit) {
    struct Case {
        TDateTime moment;
        const char* name;
    };
    for (Case c : {
             Case{At(2026, 12, 14, 15, 48, 34), "61214158.abs"},
             Case{At(2026, 12, 14, 16, 16, 0), "61214166.abs"},
             Case{At(2030, 1, 1, 0, 0, 0), "00101000.abs"},
             Case{At(2029, 2, 28, 23, 59, 59), "90228239.abs"},
             Case{At(2028, 2, 29, 9, 5, 0), "80229095.abs"},
         }) {
        EXPECT_EQ(NomeArquivoBackup(c.moment), c.name);
    }
}

TEST(BackupFileName, MomentsSharingTheDigitsShareTheName) {
    // Same day and hour with minutes ending alike, and ten years apart: one name, so the
    // later copy takes the place of the earlier.
    EXPECT_EQ(NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 58, 59)));
    EXPECT_EQ(NomeArquivoBackup(At(2026, 12, 14, 16, 16, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 16, 26, 0)));
    // 2016 and 2026 both end in 6.
    EXPECT_EQ(NomeArquivoBackup(At(2016, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)));
    // One minute later the last digit goes from 8 to 9, which is enough for a new name.
    EXPECT_NE(NomeArquivoBackup(At(2026, 12, 14, 15, 48, 0)),
              NomeArquivoBackup(At(2026, 12, 14, 15, 49, 0)));
}

// The scratch home must exist before the path is asked for, since the expected path lies beneath
// it.
TEST(BackupFileName, PathIsInTheBackupFolderOfTheProgramFolder) {
    test::ScratchHome home;
    EXPECT_EQ(CaminhoBackup(At(2026, 12, 14, 15, 48, 34)), home.path() + "/Backup/61214158.abs");
}

// The origin is half the difference between screen and panel. 1025 - 1000 = 25 gives 12; a panel
// larger than the screen gets a negative origin, and 600 - 703 = -103 gives -51, where rounding
// down would give -52.
TEST(MainWindowRules, PanelIsCentredWithTruncationTowardZero) {
    struct Case {
        int sw, sh, pw, ph, left, top;
    };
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

// Settings 2, 3 and 4 are taken as they are; anything else, below or above, falls back to two
// decimals.
TEST(MainWindowRules, UnitPriceDecimals) {
    struct Case {
        int setting, decimals;
        std::string format;
    };
    for (const Case& c : {Case{2, 2, ",0.00"}, Case{3, 3, ",0.000"}, Case{4, 4, ",0.0000"},
                          Case{0, 2, ",0.00"}, Case{5, 2, ",0.00"}, Case{-1, 2, ",0.00"}}) {
        PriceFormat f = FormatoPrecoUnitario(c.setting);
        EXPECT_EQ(f.decimals, c.decimals) << c.setting;
        EXPECT_EQ(f.displayFormat, c.format) << c.setting;
    }
}

// Zero and one have wordings of their own; the plural starts at two.
TEST(MainWindowRules, CounterText) {
    EXPECT_EQ(TextoContadorRegistros(0), "sem registros");
    EXPECT_EQ(TextoContadorRegistros(1), "1 registro");
    EXPECT_EQ(TextoContadorRegistros(2), "2 registros");
    EXPECT_EQ(TextoContadorRegistros(125), "125 registros");
}

}  // namespace
}  // namespace zorv
