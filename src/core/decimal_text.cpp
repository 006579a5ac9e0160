#include "core/decimal_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zorv {
namespace {

constexpr int kSignificantDigits = 15;

// Each leading zero dropped lowers intDigits by one, keeping the value: "0050" with intDigits 2
// becomes "5" with 0, both 0.5. All zeros become plain zero, without a sign.
void Normalize(DecimalText& number) {
    size_t first = number.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number = DecimalText{};
        return;
    }
    number.digits.erase(0, first);
    number.intDigits -= static_cast<int>(first);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

}  // namespace

DecimalText ToDecimalText(double value) {
    DecimalText number;
    if (value == 0.0) return number;
    char buffer[40];
    // "d.dddddddddddddde±x" in the C locale, whatever the process locale is.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, kSignificantDigits - 1);
    std::string text(buffer, result.ptr);
    number.negative = text[0] == '-';
    if (number.negative) text.erase(0, 1);
    size_t e = text.find('e');
    number.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // One is added because the digits are read as 0.ddd, not d.dd: 1234.5 prints with exponent 3
    // and gets intDigits 4.
    number.intDigits = std::atoi(text.c_str() + e + 1) + 1;
    Normalize(number);
    return number;
}

void RoundDecimals(DecimalText& number, int decimals, RoundMode mode) {
    // keep is the number of digits that survive. 1.005 to 2 places keeps 3 of "1005" and the next
    // digit is 5: HalfAwayFromZero gives 1.01, HalfEven 1.00.
    long keep = static_cast<long>(number.intDigits) + decimals;
    if (keep >= static_cast<long>(number.digits.size())) return;
    if (keep < 0) {  // far below half a unit of the last place
        number = DecimalText{};
        return;
    }
    const char next = number.digits[keep];
    const bool beyondHalf = keep + 1 < static_cast<long>(number.digits.size());  // never zeros
    const bool lastKeptOdd = keep > 0 && (number.digits[keep - 1] - '0') % 2 == 1;
    bool up = false;
    switch (mode) {
        case RoundMode::HalfAwayFromZero:
            up = next >= '5';
            break;
        case RoundMode::HalfEven:
            up = next > '5' || (next == '5' && (beyondHalf || lastKeptOdd));
            break;
        case RoundMode::Truncate:
            break;
    }
    number.digits.resize(keep);
    if (up) {
        // The carry runs left through the nines. 9.99 to one place turns "99" into "00", gains a 1
        // in front and reads 10.
        long i = keep - 1;
        while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
        if (i >= 0) {
            ++number.digits[i];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.intDigits;
        }
    }
    bool negative = number.negative;
    Normalize(number);
    if (!number.IsZero()) number.negative = negative;
}

std::string IntegerPart(const DecimalText& number) {
    if (number.intDigits <= 0) return "0";
    std::string out = number.digits.substr(0, number.intDigits);
    out.append(number.intDigits - out.size(), '0');
    return out;
}

// index is negative for zeros right after the point: 0.05 has digits "5" and intDigits -1, so two
// decimals give "05".
std::string FractionPart(const DecimalText& number, int decimals) {
    std::string out;
    for (int i = 0; i < decimals; ++i) {
        long index = static_cast<long>(number.intDigits) + i;
        out += index >= 0 && index < static_cast<long>(number.digits.size()) ? number.digits[index]
                                                                             : '0';
    }
    return out;
}

double ToDouble(const DecimalText& number) {
    if (number.IsZero()) return 0.0;
    // Written as 0.<digits>e<exponent> for from_chars, which ignores the locale.
    std::string text =
        (number.negative ? "-0." : "0.") + number.digits + "e" + std::to_string(number.intDigits);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace zorv
