/*
 * Checks the conversions between calendar fields, the day number in a TDateTime and the texts the
 * program shows or reads. Dates go in through EncodeDate or EncodeDateTime and come out through
 * formatting or decoding, while StrToDate is compared with the encoded date.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(DateTime, EpochAndKnownDays) {
    // Day zero is 30 December 1899, so 1 January 1900, two days later, is 2.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30).value, 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1).value, 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1).value, 36526.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
}

TEST(DateTime, FormatsTheProgramTexts) {
    TDateTime dt = EncodeDateTime({2026, 12, 14, 15, 48, 34, 7});
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", dt), "14/12/2026");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", dt), "15:48:34");
    EXPECT_EQ(FormatDateTime("dd/mm hh:nn:ss:zzz", dt), "14/12 15:48:34:007");
    EXPECT_EQ(FormatDateTime("ddmmyy", dt), "141226");
    EXPECT_EQ(FormatDateTime("hh:mm:ss", dt), "15:48:34");  // m after h is minutes
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:mm", dt), "14/12/2026 15:48");
    // The quoted h is copied as text and does not end the hour context, so mm still gives the
    // minutes, 48, and not month 12.
    EXPECT_EQ(FormatDateTime("hh\"h\" mm/yyyy", dt), "15h 48/2026");
}

TEST(DateTime, DecodeRoundTripsToTheMillisecond) {
    // The last millisecond of a leap day is the hard case: rounding the day fraction up would give
    // midnight of 1 March.
    DateParts in{2024, 2, 29, 23, 59, 59, 999};
    DateParts out = DecodeDateTime(EncodeDateTime(in));
    EXPECT_EQ(out.year, 2024);
    EXPECT_EQ(out.day, 29);
    EXPECT_EQ(out.hour, 23);
    EXPECT_EQ(out.msec, 999);
}

TEST(DateTime, ParsesBrazilianDates) {
    EXPECT_EQ(StrToDate("29/02/2016"), EncodeDate(2016, 2, 29));
    // Years of two digits get a century: 85 becomes 1985 and 49 becomes 2049.
    EXPECT_EQ(StrToDate("1/7/85"), EncodeDate(1985, 7, 1));
    EXPECT_EQ(StrToDate("01/01/49"), EncodeDate(2049, 1, 1));
    for (const char* bad : {"", "31/02/2020", "2020-01-01", "10/10", "aa/bb/cccc", "1/1/12345"}) {
        TDateTime out;
        EXPECT_FALSE(TryStrToDate(bad, out)) << bad;
    }
    EXPECT_THROW(StrToDate("x"), std::invalid_argument);
}

}  // namespace
}  // namespace zorv
