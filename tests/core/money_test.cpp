/*
 * Checks that Money counts whole ten-thousandths, so 1.5 is 15000 units and sums carry no binary
 * error.
 */
#include "core/money.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Money, FromDoubleRoundsToTenThousandthsAndSumsExactly) {
    EXPECT_EQ(Money::FromDouble(1.5).Units(), 15000);
    // Half a unit is rounded away from zero, on both sides.
    EXPECT_EQ(Money::FromDouble(0.00005).Units(), 1);
    EXPECT_EQ(Money::FromDouble(-0.00005).Units(), -1);
    EXPECT_EQ(Money::FromDouble(2.00004).Units(), 20000);
    EXPECT_EQ(Money::FromDouble(123456789.1234).Units(), 1234567891234);
    Money total;
    // Each 0.1 becomes exactly 1000 units, so a thousand of them make 1000000.
    for (int i = 0; i < 1000; ++i) total += Money::FromDouble(0.1);
    EXPECT_EQ(total.Units(), 1000000);
    EXPECT_DOUBLE_EQ(total.ToDouble(), 100.0);
    EXPECT_THROW(Money::FromDouble(NAN), std::out_of_range);
    // This amount would need 1e20 units, more than 64 bits can count.
    EXPECT_THROW(Money::FromDouble(1e16), std::out_of_range);
}

}  // namespace
}  // namespace zorv
