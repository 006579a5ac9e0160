// The rounding rules of the program, exact on the decimal text of a value rather than on
// its binary approximation: the value is read as its first 15 significant digits, so
// 0.125, 1.005 and 10.005 are all exact halves (see core/decimal_text.h).
#pragma once

namespace zorv {

double RoundHalfEven(double value, int decimals);          // values sent to the printer
double RoundHalfAwayFromZero(double value, int decimals);  // money stored in the database
// Truncates to `decimals` after first rounding to 9 decimals, so 1.2999999999 → 1.30.
double TruncateAfterRound9(double value, int decimals);

// Whether |value| rounded half to even at `decimals` and written without its decimal mark
// fits in `digits` digits (a fixed-width field of a printer command). Never for a value that
// is no finite number.
bool FitsInDigits(double value, int decimals, int digits);

}  // namespace zorv
