/*
 * Checks the helpers that take a month as text, such as "02/16", "0216" or "02/2024", and return
 * dates, days or the previous month as text. Two-digit years up to 49 belong to the 2000s and
 * those from 50 to the 1900s. The helpers differ on bad input: some return a text without the day,
 * others throw, and the tests fix which does what.
 */
#include "core/month_texts.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(MonthHelpers, FirstAndLastDaysOfMonths) {
    EXPECT_EQ(DataPrimeiroDiaMes("02/16"), "01/02/2016");
    EXPECT_EQ(DataPrimeiroDiaMes("07/85"), "01/07/1985");
    EXPECT_EQ(AnoCom4Digitos("02/16"), "2016");
    EXPECT_EQ(AnoCom4Digitos("12/49"), "2049");
    EXPECT_EQ(AnoCom4Digitos("12/50"), "1950");

    // The slash is optional, so "0216" reads like "02/16". An impossible or unreadable month gives
    // an empty text here, not an exception.
    const std::pair<const char*, const char*> lastDays[] = {
        {"01/16", "31"}, {"03/16", "31"}, {"04/16", "30"}, {"06/16", "30"}, {"07/16", "31"},
        {"08/16", "31"}, {"09/16", "30"}, {"10/16", "31"}, {"11/16", "30"}, {"12/16", "31"},
        {"02/16", "29"}, {"02/17", "28"}, {"0200", "29"},  {"0299", "28"},  {"0216", "29"},
        {"13/20", ""},   {"00/20", ""},   {"ab/20", ""},
    };
    for (auto [in, out] : lastDays) EXPECT_EQ(UltimoDiaMes(in), out) << in;

    EXPECT_EQ(DataUltimoDiaMesMMYY("02/16"), "29/02/2016");
    EXPECT_EQ(DataUltimoDiaMesMMYY("11/24"), "30/11/2024");
    EXPECT_EQ(DataUltimoDiaMesMMYY("13/24"), "/13/2024");  // a date without a day
    EXPECT_EQ(DataUltimoDiaMes("02/2025"), "28/02/2025");
    EXPECT_EQ(DataUltimoDiaMes("02/2024"), "29/02/2024");
    EXPECT_EQ(DataUltimoDiaMes("12/2024"), "31/12/2024");
    EXPECT_EQ(DataUltimoDiaMes("13/2024"), "/13/2024");
    EXPECT_EQ(DataUltimoDiaMes("03/20x5"), "31/03/20x5");  // only February reads the year
}

TEST(MonthHelpers, CenturyYearsAreLeapOnlyWhenDivisibleBy400) {
    // These years need the four-digit form, as two digits only reach from 1950 to 2049.
    const std::pair<const char*, const char*> februaries[] = {
        {"02/1900", "28/02/1900"},
        {"02/2000", "29/02/2000"},
        {"02/2100", "28/02/2100"},
        {"02/2400", "29/02/2400"},
    };
    for (auto [in, out] : februaries) EXPECT_EQ(DataUltimoDiaMes(in), out) << in;
}

TEST(MonthHelpers, PreviousMonth) {
    // In January the year drops by one before it gets its century: 00 becomes 99 and then 1999.
    const std::pair<const char*, const char*> cases[] = {
        {"03/16", "02/2016"}, {"10/16", "09/2016"}, {"12/49", "11/2049"}, {"01/16", "12/2015"},
        {"01/00", "12/1999"}, {"01/50", "12/2049"}, {"01/51", "12/1950"}, {"02/00", "01/2000"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(CompetenciaAnterior(in), out) << in;
}

TEST(MonthHelpers, NonDigitsRaiseAConversionError) {
    EXPECT_THROW(AnoCom4Digitos("02/x6"), std::invalid_argument);
    EXPECT_THROW(AnoCom4Digitos("02/"), std::invalid_argument);
    EXPECT_THROW(DataPrimeiroDiaMes("ab/16"), std::invalid_argument);
    // The year counts only for February, so this throws, while the unreadable month "ab/20" gives
    // an empty text.
    EXPECT_THROW(UltimoDiaMes("02/ab"), std::invalid_argument);
    EXPECT_THROW(DataUltimoDiaMes("02/20x5"), std::invalid_argument);
    // This variant expands the year for every month, so a bad one throws even in March.
    EXPECT_THROW(DataUltimoDiaMesMMYY("03/1a"), std::invalid_argument);
    EXPECT_THROW(CompetenciaAnterior("0a/16"), std::invalid_argument);
    // The year must consist of digits; a sign is refused even though -1 is an integer.
    EXPECT_THROW(CompetenciaAnterior("01/-1"), std::invalid_argument);
    // Unlike UltimoDiaMes, this function throws for a month outside 1 to 12.
    EXPECT_THROW(CompetenciaAnterior("00/16"), std::invalid_argument);
    EXPECT_THROW(CompetenciaAnterior("13/16"), std::invalid_argument);
    try {
        AnoCom4Digitos("02/x6");
    } catch (const std::invalid_argument& e) {
        // The message quotes only the part that failed, not the whole "02/x6".
        EXPECT_STREQ(e.what(), "'x6' não é um número inteiro válido");
    }
}

}  // namespace
}  // namespace zorv
