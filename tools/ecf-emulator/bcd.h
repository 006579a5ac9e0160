// Number encodings the printer answers with: packed BCD (two decimal digits per byte) and
// fixed-width decimal digits, both cut to their leftmost digits' width like the printer does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::emulator {

// `value` as `width` decimal digits, left-padded with "0"; a value that does not fit keeps its
// lowest digits (a counter that wraps), a negative value counts as 0.
std::string Digits(int64_t value, int width);

// `digits` (an even count of '0'..'9') packed two per byte, high nibble first.
std::string PackBcd(std::string_view digits);

// `value` as `bytes` bytes of packed BCD (2 × bytes digits).
std::string Bcd(int64_t value, int bytes);

// Parses a run of decimal digits; throws std::invalid_argument on anything else or on empty text.
int64_t ParseDigits(std::string_view text);
bool AllDigits(std::string_view text);

}  // namespace zorv::emulator
