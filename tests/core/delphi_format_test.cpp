/*
 * Checks Format, which fills percent placeholders from a list of integers, decimals and strings
 * and writes numbers the Brazilian way. The first test fixes the resulting texts, the second the
 * calls refused with invalid_argument.
 */
#include "core/delphi_format.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(DelphiFormat, PlaceholdersOfTheMessages) {
    EXPECT_EQ(Format("Item %s não encontrado (%d)", {std::string("123"), 7LL}),
              "Item 123 não encontrado (7)");
    EXPECT_EQ(Format("100%% pago: %.2f", {3.5}), "100% pago: 3,50");
    // Without a precision, %f gives two decimals. A half is rounded away from zero, so 2.5 becomes
    // 3, and %n adds the thousands points.
    EXPECT_EQ(Format("%f|%.0f|%.3f|%n", {1234.5, 2.5, 1.0, 1234.5}), "1234,50|3|1,000|1.234,50");
    EXPECT_EQ(Format("[%5d][%-5d][%.3d][%x]", {42LL, 42LL, 7LL, 255LL}), "[   42][42   ][007][FF]");
    // Width and precision count characters, not bytes: "ção" takes five bytes in UTF-8, yet it
    // fills a width of 3 and %.2s keeps "çã".
    EXPECT_EQ(
        Format("[%3s][%-4s][%.2s]", {std::string("ção"), std::string("a"), std::string("ção")}),
        "[ção][a   ][çã]");
    EXPECT_EQ(Format("sem argumentos", {}), "sem argumentos");
    EXPECT_EQ(Format("%s e %s", {1LL, 2.5}), "1 e 2,5");
}

TEST(DelphiFormat, MissingOrWrongArgumentsRaise) {
    EXPECT_THROW(Format("%s e %s", {std::string("um")}), std::invalid_argument);
    EXPECT_THROW(Format("%d", {}), std::invalid_argument);
    // Types are not converted for %d: neither a decimal nor a string of digits passes, although %s
    // accepts numbers.
    EXPECT_THROW(Format("%d", {1.5}), std::invalid_argument);
    EXPECT_THROW(Format("%d", {std::string("1")}), std::invalid_argument);
    EXPECT_THROW(Format("%f", {std::string("1")}), std::invalid_argument);
    EXPECT_THROW(Format("100%", {}), std::invalid_argument);
    EXPECT_THROW(Format("%q", {1LL}), std::invalid_argument);
}

}  // namespace
}  // namespace zorv
