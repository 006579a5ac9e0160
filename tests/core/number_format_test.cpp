/*
 * Checks the conversions between numbers and Brazilian text: formatting by mask, the shortest text
 * of a value, and parsing of decimals and integers. Results must not depend on the locale of the
 * machine. Each parser is tested on good and bad input, along with the variant that returns a
 * default instead of throwing.
 */
#include "core/number_format.h"

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* text;
};

TEST(NumberFormat, MasksOfTheProgram) {
    // A mask has up to three sections, for positive, negative and zero values. An empty negative
    // section falls back on the first with a minus sign, so -3.456 gives -3,46. In the mask the
    // comma asks for thousands and the point marks the decimals; the output swaps the two signs.
    // The zero section is chosen after rounding.
    const MaskCase cases[] = {
        // Receipt masks: the zero section is printed as written.
        {"###,##0.00;;0.00", 1234.5, "1.234,50"},
        {"###,##0.00;;0.00", 0, "0.00"},
        {"###,##0.00;;0.00", 0.004, "0.00"},  // zero once rounded
        {"###,##0.00;;0.00", -3.456, "-3,46"},
        {"###,##0.00;;0.00", 1234567.891, "1.234.567,89"},
        {"###,##0.00;;0.00", 0.5, "0,50"},
        {"###,##0.000;;0.000", 2.5, "2,500"},
        {"###,##0.000;;0.000", 0, "0.000"},
        {"###,##0.000;;0.000", 1000, "1.000,000"},
        // Screen masks.
        {",0.00", 0, "0,00"},
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", -1234.5, "-1.234,50"},
        {",0.00", -0.001, "0,00"},  // no "-0,00"
        {",0.00", 999.995, "1.000,00"},
        {",0.00", 1.005, "1,01"},  // 1.005 is taken as typed: an exact half
        {",0.00", 2.675, "2,68"},
        {",0.00", 0.125, "0,13"},  // half away from zero
        {",0.00", -0.125, "-0,13"},
        {",#0.00", 5, "5,00"},
        {",0.000", 1234.5678, "1.234,568"},
        {",0.0000", 12.34565, "12,3457"},
        {"0.000", 1234.5678, "1234,568"},
        {"0.000", 0, "0,000"},
        {"0.00", 3 * 1.115, "3,35"},  // the product's binary noise is ignored
        {"0000000.000", 12.5, "0000012,500"},
        {"0000000.000", 1234567.8915, "1234567,892"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"R$ ,0.00", 10, "R$ 10,00"},
        {"0.00;(0.00)", -4.2, "(4,20)"},
        {"0.00;-0.00;\"zero\"", 0, "zero"},
        {"0.00 \"kg\"", 1.5, "1,50 kg"},
        {"", 1.5, "1,5"},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.text) << c.mask << " " << c.value;
}

TEST(NumberFormat, IgnoresTheMachinesLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because later setlocale calls may overwrite the buffer behind the
    // pointer.
    std::string saved = previous ? previous : "C";
    // Both locales write a decimal comma, which would upset code built on the C library's
    // conversions. If neither is installed the locale stays as it was and the checks still hold.
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatFloat(",0.00", 1234.5), "1.234,50");
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_EQ(FloatToStr(0.25), "0,25");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(FormatFloat(",0.00", 1234.5), "1.234,50");
    // The locale is shared by the whole process, so later tests need the old one back.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberFormat, FloatToStrIsTheShortestTextWithADecimalComma) {
    // The sum 0.1 + 0.2 is not exactly 0.3 in binary, so the digits must stop before that
    // difference shows. Very large and very small values switch to an exponent.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1,5"},     {2, "2"},           {0, "0"},
        {-0.75, "-0,75"}, {0.1 + 0.2, "0,3"}, {1234567.5, "1234567,5"},
        {1e20, "1E20"},   {0.0001, "0,0001"}, {1.5e-7, "1,5E-7"},
        {100, "100"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(FloatToStr(value), text) << value;
}

TEST(NumberFormat, StrToFloatAcceptsCommaOrPointAndBrazilianThousands) {
    // When both signs occur, the later one is the decimal mark, so "1.234,56" and "1,234.56" are
    // equal. A point that repeats can only separate thousands, while a single one is decimal.
    const std::pair<const char*, double> good[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"1.234.567", 1234567},
        {"1.234.567,8", 1234567.8},
        {"  -2,50 ", -2.5},
        {"+3", 3},
        {",5", 0.5},
        {"5,", 5},
        {"1E3", 1000},
        {"1,5e-2", 0.015},
        {"0", 0},
    };
    for (auto [text, value] : good) EXPECT_DOUBLE_EQ(StrToFloat(text), value) << text;
    // Among these are groups that are not three digits long, as in "12.34,5", a value beyond the
    // range of double, and forms such as nan, inf and 0x10 that the C library's strtod would
    // accept.
    for (const char* bad : {"", " ", "abc", "1,2,3", "1.2.3,4,5", "12.34,5", "1.234,56.7", "-", ",",
                            "1 000", "1e", "nan", "inf", "1e999", "0x10", "R$ 5"}) {
        // The 42 shows that a failed attempt leaves the caller's variable untouched.
        double out = 42;
        EXPECT_FALSE(TryStrToFloat(bad, out)) << bad;
        EXPECT_EQ(out, 42) << bad;
        EXPECT_DOUBLE_EQ(StrToFloatDef(bad, -1), -1) << bad;
    }
    try {
        StrToFloat("12a");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'12a' não é um valor numérico válido");
    }
}

TEST(NumberFormat, StrToIntTakesWholeNumbersOnly) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -7 "), -7);
    EXPECT_EQ(StrToInt("0003"), 3);
    // This is the largest 64-bit value; the list below holds the next number, which must be
    // refused instead of wrapping around.
    EXPECT_EQ(StrToInt("9223372036854775807"), INT64_MAX);
    // A decimal part is refused even when it is zero, as in "1.0".
    for (const char* bad : {"", "1,5", "1.0", "abc", "12x", "--1", "9223372036854775808"}) {
        EXPECT_THROW(StrToInt(bad), std::invalid_argument) << bad;
        EXPECT_EQ(StrToIntDef(bad, -9), -9) << bad;
    }
}

}  // namespace
}  // namespace zorv
