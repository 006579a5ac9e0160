#include "core/rounding.h"

#include <cmath>

#include "core/decimal_text.h"

namespace zorv {
namespace {

double Round(double value, int decimals, RoundMode mode) {
    if (!std::isfinite(value)) return value;
    DecimalText number = ToDecimalText(value);
    RoundDecimals(number, decimals, mode);
    return ToDouble(number);
}

}  // namespace

double RoundHalfEven(double value, int decimals) {
    return Round(value, decimals, RoundMode::HalfEven);
}

double RoundHalfAwayFromZero(double value, int decimals) {
    return Round(value, decimals, RoundMode::HalfAwayFromZero);
}

double TruncateAfterRound9(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    DecimalText number = ToDecimalText(value);
    RoundDecimals(number, 9, RoundMode::HalfAwayFromZero);
    RoundDecimals(number, decimals, RoundMode::Truncate);
    return ToDouble(number);
}

}  // namespace zorv
