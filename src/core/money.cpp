#include "core/money.h"

#include <cmath>
#include <stdexcept>

#include "core/decimal_text.h"

namespace zorv {

Money Money::FromDouble(double value) {
    // Beyond this the 1/10000 units no longer fit in 64 bits (and 15 digits no longer
    // reach the fourth decimal anyway).
    constexpr double kLimit = 9e14;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit)
        throw std::out_of_range("Valor fora da faixa permitida para dinheiro");
    DecimalText number = ToDecimalText(value);
    RoundDecimals(number, 4, RoundMode::HalfAwayFromZero);
    int64_t units = 0;
    for (char digit : IntegerPart(number) + FractionPart(number, 4))
        units = units * 10 + (digit - '0');
    return Money(number.negative ? -units : units);
}

}  // namespace zorv
