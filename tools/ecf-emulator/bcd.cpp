/*
 * Converts between integers, decimal text and packed BCD; Bcd goes through Digits and then
 * PackBcd, so its wrapping and padding rules come from Digits.
 */
#include "ecf-emulator/bcd.h"

#include <stdexcept>

namespace zorv::emulator {

std::string Digits(int64_t value, int width) {
    std::string out(static_cast<size_t>(width), '0');
    uint64_t v = value < 0 ? 0 : static_cast<uint64_t>(value);
    // Fills from the right and stops at either limit: 1234 in 3 places gives "234".
    for (int i = width - 1; i >= 0 && v > 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return out;
}

std::string PackBcd(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() / 2);
    // "1234" becomes the bytes 0x12 0x34. Digits aren't checked, and an odd last one is dropped.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        int hi = digits[i] - '0';
        int lo = digits[i + 1] - '0';
        out.push_back(static_cast<char>((hi << 4) | lo));
    }
    return out;
}

std::string Bcd(int64_t value, int bytes) {
    return PackBcd(Digits(value, bytes * 2));
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The caller must keep the text short enough for 64 bits.
int64_t ParseDigits(std::string_view text) {
    if (!AllDigits(text)) throw std::invalid_argument("not a number");
    int64_t v = 0;
    for (char c : text) v = v * 10 + (c - '0');
    return v;
}

}  // namespace zorv::emulator
