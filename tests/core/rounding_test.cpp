/*
 * Checks that decimal rounding follows the number as typed and not its binary approximation. One
 * table feeds both ways of settling a half, a second covers cutting decimals off, and the last
 * test counts the digits a rounded value needs.
 */
#include "core/rounding.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// One value with the result of each rule. They part only on an exact half whose last kept digit is
// even: 0.125 gives 0.12 and 0.13, but 0.135 gives 0.14 both ways.
struct RoundCase {
    double value;
    int decimals;
    double halfEven, halfAway;
};

// Values are read as typed (15 significant digits), so 1.005 and 10.005 are exact halves
// even though their binary approximations lie just below.
TEST(Rounding, HalfEvenAndHalfAwayFromZero) {
    const RoundCase cases[] = {
        {0.125, 2, 0.12, 0.13},
        {0.135, 2, 0.14, 0.14},
        {1.005, 2, 1.00, 1.01},
        {10.005, 2, 10.00, 10.01},
        {2.675, 2, 2.68, 2.68},
        {-0.125, 2, -0.12, -0.13},
        {-2.5, 0, -2, -3},
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {0.1251, 2, 0.13, 0.13},
        {1.2345, 3, 1.234, 1.235},
        {9.995, 2, 10.0, 10.0},
        {0.0049, 2, 0, 0},
        {123456.785, 2, 123456.78, 123456.79},
        {3 * 1.115, 2, 3.34, 3.35},  // 3.345 once the product's noise is gone
        {0, 2, 0, 0},
        {5, 2, 5, 5},
    };
    for (const RoundCase& c : cases) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.halfEven) << c.value;
        EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(c.value, c.decimals), c.halfAway) << c.value;
    }
    // NaN never equals itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(RoundHalfEven(NAN, 2)));
}

TEST(Rounding, TruncateAfterRoundingToNineDecimals) {
    // 1.2999999999 becomes 1.3 at nine decimals and is cut to 1.30; 1.99999999949 becomes
    // 1.999999999 and is cut to 1.99.
    const std::tuple<double, int, double> cases[] = {
        {1.2999999999, 2, 1.30}, {1.299, 2, 1.29},    {0.1 + 0.2, 1, 0.3},
        {2.3 * 100, 0, 230},     {-1.259, 2, -1.25},  {1.99999999949, 2, 1.99},
        {12.3456, 4, 12.3456},   {0.57 * 100, 0, 57},
    };
    for (auto [value, decimals, expected] : cases)
        EXPECT_DOUBLE_EQ(TruncateAfterRound9(value, decimals), expected) << value;
}

TEST(FitsInDigits, CountsTheDigitsOfTheRoundedValue) {
    // The arguments are value, decimals and total digits: 999999.999 needs 6 + 3 = 9. The sign
    // takes no digit, so -1.50 fits in 3.
    EXPECT_TRUE(FitsInDigits(999999.999, 3, 9));
    EXPECT_FALSE(FitsInDigits(1234567.89, 3, 9));
    EXPECT_TRUE(FitsInDigits(-1.5, 2, 3));
    EXPECT_TRUE(FitsInDigits(0, 3, 7));
    EXPECT_FALSE(FitsInDigits(9999.9995, 3, 7));  // rounds up to 10000,000
    EXPECT_FALSE(FitsInDigits(1e308, 3, 7));
    EXPECT_FALSE(FitsInDigits(std::nan(""), 2, 14));
}

}  // namespace
}  // namespace zorv
