// The report period: typed dates and the proposed periods.
#include <gtest/gtest.h>

#include "relatorios/periodo_relatorio.h"

namespace zorv::test {
namespace {

// The period runs from midnight of the first day up to midnight of the day after the last. FimSql
// is therefore an exclusive bound: 13/12 becomes 14/12 00:00, and sales late on the 13th still
// fall inside.
TEST(PeriodoRelatorio, TypedDatesBoundTheStatementsByWholeDays) {
    TPeriodoRelatorio p = PeriodoDasDatas("07/12/2026", "13/12/2026");
    EXPECT_EQ(p.InicioSql(), "2026-12-07 00:00:00.000");
    EXPECT_EQ(p.FimSql(), "2026-12-14 00:00:00.000");
    EXPECT_EQ(p.Texto(), "07/12/2026 a 13/12/2026");
    // A single day spans a full 24 hours, and here the added day also carries into the next month
    // and year.
    EXPECT_EQ(PeriodoDasDatas("31/12/2026", "31/12/2026").FimSql(), "2027-01-01 00:00:00.000");
}

TEST(PeriodoRelatorio, BadDatesAreRefusedWithAPortugueseMessage) {
    struct Caso {
        const char *de, *ate, *mensagem;
    };
    // Each row breaks one rule: a day missing from the calendar, ISO order, short fields, empty
    // text, and an end before the start. The message quotes the text as typed.
    const Caso casos[] = {
        {"31/02/2026", "01/03/2026", "Data inicial inválida: \"31/02/2026\" (use DD/MM/AAAA)."},
        {"01/03/2026", "2026-03-02", "Data final inválida: \"2026-03-02\" (use DD/MM/AAAA)."},
        {"1/3/26", "01/03/2026", "Data inicial inválida: \"1/3/26\" (use DD/MM/AAAA)."},
        {"", "01/03/2026", "Data inicial inválida: \"\" (use DD/MM/AAAA)."},
        {"02/03/2026", "01/03/2026",
         "A data final (01/03/2026) é anterior à inicial (02/03/2026)."},
    };
    for (const auto& c : casos) {
        try {
            PeriodoDasDatas(c.de, c.ate);
            ADD_FAILURE() << c.de << " " << c.ate;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
    }
}

TEST(PeriodoRelatorio, ProposedPeriodsFromTodaysDate) {
    TDateTime quinta = EncodeDateTime({2026, 12, 17, 15, 30});  // a Thursday
    struct Caso {
        TPeriodoProposto qual;
        const char *de, *ate;
    };
    // The current week and month end today, not on their last day: from Thursday the 17th, the
    // week goes back three days to Monday the 14th.
    const Caso casos[] = {
        {TPeriodoProposto::Hoje, "17/12/2026", "17/12/2026"},
        {TPeriodoProposto::Ontem, "16/12/2026", "16/12/2026"},
        {TPeriodoProposto::EstaSemana, "14/12/2026", "17/12/2026"},
        {TPeriodoProposto::EsteMes, "01/12/2026", "17/12/2026"},
    };
    for (const auto& c : casos) {
        TPeriodoRelatorio p = PeriodoProposto(c.qual, quinta);
        EXPECT_EQ(DateToStr(p.De), c.de);
        EXPECT_EQ(DateToStr(p.Ate), c.ate);
    }
    TPeriodoRelatorio segunda =
        PeriodoProposto(TPeriodoProposto::EstaSemana, EncodeDateTime({2026, 12, 14, 8, 0}));
    EXPECT_EQ(DateToStr(segunda.De), "14/12/2026");
    // Weeks start on Monday, so Sunday the 20th goes back six days to the 14th instead of opening
    // a new week.
    TPeriodoRelatorio domingo =
        PeriodoProposto(TPeriodoProposto::EstaSemana, EncodeDateTime({2026, 12, 20, 8, 0}));
    EXPECT_EQ(DateToStr(domingo.De), "14/12/2026");
}

}  // namespace
}  // namespace zorv::test
