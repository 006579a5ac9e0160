/*
 * Rounds by turning the double into decimal text, dropping digits there and converting back, so a
 * half is decided on decimal digits. Values that are not finite are dealt with before that
 * conversion.
 */
#include "core/rounding.h"

#include <cmath>
#include <string>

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
    // The first pass absorbs binary noise: at 2 decimals, 1.2999999999 becomes 1.300000000 and
    // then 1.30, where truncation alone would give 1.29.
    RoundDecimals(number, 9, RoundMode::HalfAwayFromZero);
    RoundDecimals(number, decimals, RoundMode::Truncate);
    return ToDouble(number);
}

bool FitsInDigits(double value, int decimals, int digits) {
    if (!std::isfinite(value) || digits < 0) return false;
    DecimalText number = ToDecimalText(std::fabs(value));
    RoundDecimals(number, decimals, RoundMode::HalfEven);
    const std::string inteiro = IntegerPart(number);
    // Zeros in front do not count: 0.75 at 2 decimals needs 2 digits. Rounding comes first because
    // it can add one: 999.995 becomes 1000.00 and needs 6.
    const size_t significativos = inteiro.find_first_not_of('0') == std::string::npos
                                      ? 0
                                      : inteiro.size() - inteiro.find_first_not_of('0');
    return significativos + static_cast<size_t>(decimals < 0 ? 0 : decimals) <=
           static_cast<size_t>(digits);
}

}  // namespace zorv
