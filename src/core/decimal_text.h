// A double as the decimal number a person would write: its first 15 significant digits.
// That recovers exactly any value typed with up to 15 digits (1.005, 10.005) and drops the
// binary noise of sums and products (3 × 1.115 = 3.345, not 3.34499…). The rounding rules,
// the money type and the number masks all round this text, never the binary value.
#pragma once

#include <string>

namespace zorv {

struct DecimalText {
    bool negative = false;
    std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
    int intDigits = 0;   // digits before the decimal point: value = 0.<digits> × 10^intDigits

    bool IsZero() const { return digits.empty(); }
};

enum class RoundMode { HalfAwayFromZero, HalfEven, Truncate };

// The decimal text of a finite value (NaN and infinities are the caller's concern).
DecimalText ToDecimalText(double value);

// Rounds to `decimals` places after the point (0 or more).
void RoundDecimals(DecimalText& number, int decimals, RoundMode mode);

// The digits before the point ("0" at least) and `decimals` digits after it, padded with
// zeros; the number must already be rounded to `decimals` places.
std::string IntegerPart(const DecimalText& number);
std::string FractionPart(const DecimalText& number, int decimals);

// The nearest double to the decimal number.
double ToDouble(const DecimalText& number);

}  // namespace zorv
