/*
 * Turns doubles into text with a decimal comma and parses such text back. Formatting splits the
 * mask into sections, parses the one the sign selects into a Section, rounds the decimal digits to
 * the places it allows and lays them out. Parsing decides which of "." and "," is the decimal
 * separator, rewrites the text in a plain form and gives that to std::from_chars. The throwing and
 * defaulting functions wrap the Try functions, which report failure by returning false.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/decimal_text.h"
#include "core/trim.h"

namespace zorv {
namespace {

constexpr char kDecimalSeparator = ',';
constexpr char kThousandSeparator = '.';

// One section of a mask, read the Delphi way: "0" is a digit always shown, "#" a digit shown
// when significant, the first "." the decimal point, "," anywhere before it turns thousands
// separators on, text between quotes and any other character is copied. Literal text is
// kept before and after the digits (text between digit placeholders is not supported).
struct Section {
    bool hasDigits = false;
    bool thousands = false;
    int minIntDigits = 0;  // placeholders from the first "0" up to the point
    int minDecimals = 0;   // fraction placeholders up to the last "0"
    int maxDecimals = 0;   // fraction placeholders
    std::string prefix, suffix;
};

// Quote marks stay in the sections because ParseSection and Unquote deal with them later; here
// they only keep a quoted ";" from splitting. There is at least one section even for an empty
// mask, so sections[0] exists.
std::vector<std::string> SplitSections(const std::string& mask) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

Section ParseSection(const std::string& text) {
    Section s;
    bool inFraction = false;
    bool zeroSeen = false;
    int fractionPlaces = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t close = text.find(c, i + 1);
            if (close == std::string::npos) close = text.size();
            (s.hasDigits ? s.suffix : s.prefix) += text.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '0' || c == '#') {
            // Text after a placeholder goes to the suffix until another placeholder shows that it
            // was not the end, so it is dropped: "0-0" prints 5 as "05".
            s.suffix.clear();
            s.hasDigits = true;
            if (inFraction) {
                ++fractionPlaces;
                s.maxDecimals = fractionPlaces;
                // A later "0" raises the minimum to its own place: ".0#" gives 1 and 2 as minimum
                // and maximum, ".#0" gives 2 and 2.
                if (c == '0') s.minDecimals = fractionPlaces;
            } else {
                if (c == '0') zeroSeen = true;
                // A "#" after the first "0" counts too: "#,##0" gives 1, "0##" gives 3.
                if (zeroSeen) ++s.minIntDigits;
            }
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else if (c == ',') {
            if (!inFraction) s.thousands = true;
        } else {
            (s.hasDigits ? s.suffix : s.prefix) += c;
        }
    }
    return s;
}

std::string Group(const std::string& digits) {
    std::string out;
    int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        // A separator goes in where the digits still to come are a multiple of three: for
        // "1234567" at i = 1 and i = 4, giving "1.234.567".
        if (i > 0 && (count - i) % 3 == 0) out += kThousandSeparator;
        out += digits[i];
    }
    return out;
}

// The digits of an already rounded, non-negative number laid out by a section.
std::string LayOut(const DecimalText& number, const Section& s) {
    std::string integer = IntegerPart(number);
    // Without a "0" before the point a lone zero disappears: 0.5 under "#.##" prints ",5".
    if (integer == "0" && s.minIntDigits == 0) integer.clear();
    if (static_cast<int>(integer.size()) < s.minIntDigits)
        integer.insert(0, s.minIntDigits - integer.size(), '0');
    // Grouping follows the padding so that the added zeros are grouped as well: 12 under "0,000"
    // prints "0.012".
    if (s.thousands) integer = Group(integer);
    std::string fraction = FractionPart(number, s.maxDecimals);
    // Optional zeros are cut from the right, never below minDecimals: under "0.0##", 1.5 prints
    // "1,5" and 2 prints "2,0".
    while (static_cast<int>(fraction.size()) > s.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    std::string out = s.prefix + integer;
    if (!fraction.empty()) out += kDecimalSeparator + fraction;
    return out + s.suffix;
}

// Placeholders are kept as ordinary characters; only the quote marks go.
std::string Unquote(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\'') out += c;
    return out;
}

std::string TrimNumero(std::string_view s) {
    return Trim(s, " \t\r\n");
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Removes thousands separators, checking the groups: 1 to 3 digits, then groups of 3.
bool RemoveGrouping(std::string& integer, char separator) {
    // Built apart, so `integer` keeps its text when a group is refused, as in "12.34" or "1..234".
    std::string out;
    size_t start = 0;
    bool first = true;
    for (;;) {
        size_t end = integer.find(separator, start);
        std::string_view group = std::string_view(integer).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        if (!AllDigits(group) || (first ? group.size() > 3 : group.size() != 3)) return false;
        out += group;
        first = false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    integer = out;
    return true;
}

std::string FloatError(const std::string& text) {
    return "'" + text + "' não é um valor numérico válido";
}

}  // namespace

std::string FormatFloat(const std::string& mask, double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (mask.empty()) return FloatToStr(value);

    std::vector<std::string> sections = SplitSections(mask);
    Section positive = ParseSection(sections[0]);
    bool negative = value < 0;
    // A missing or empty negative section means the positive layout with "-" put in front at the
    // end; a section of its own must show the sign itself.
    bool ownNegative = negative && sections.size() > 1 && !sections[1].empty();
    Section chosen = ownNegative ? ParseSection(sections[1]) : positive;
    if (!chosen.hasDigits) return Unquote(ownNegative ? sections[1] : sections[0]);

    DecimalText number = ToDecimalText(std::fabs(value));
    RoundDecimals(number, chosen.maxDecimals, RoundMode::HalfAwayFromZero);
    // Tested after rounding, so a value too small for the mask counts as zero and loses its sign:
    // -0.001 under "0.00" prints "0,00", not "-0,00".
    if (number.IsZero()) {
        // The zero section is printed as written: "###,##0.00;;0.00" shows a zero as "0.00".
        if (sections.size() > 2 && !sections[2].empty()) return Unquote(sections[2]);
        return LayOut(number, positive);
    }
    std::string text = LayOut(number, chosen);
    return negative && !ownNegative ? "-" + text : text;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    DecimalText number = ToDecimalText(value);
    // Catches negative zero too, which would otherwise print a sign.
    if (number.IsZero()) return "0";
    std::string sign = number.negative ? "-" : "";
    // intDigits is the position of the decimal point relative to the first digit, one more than
    // the exponent. So 0.00001 (-4) is still written out, while 0.000001 (-5) becomes "1E-6" and
    // 1e15 (16) becomes "1E15".
    if (number.intDigits > 15 || number.intDigits < -4) {
        std::string mantissa = number.digits.substr(0, 1);
        if (number.digits.size() > 1) mantissa += kDecimalSeparator + number.digits.substr(1);
        return sign + mantissa + "E" + std::to_string(number.intDigits - 1);
    }
    // 1234.5 has five digits, four of them before the point, so one decimal; a whole number with
    // trailing zeros would go negative, hence the floor of 0.
    int decimals = std::max(0, static_cast<int>(number.digits.size()) - number.intDigits);
    std::string out = sign + IntegerPart(number);
    if (decimals > 0) out += kDecimalSeparator + FractionPart(number, decimals);
    return out;
}

// `out` is written only on success. The sign and the exponent are cut off first, so the separator
// rules below see just digits, dots and commas in a valid number.
bool TryStrToFloat(const std::string& text, double& out) {
    std::string s = TrimNumero(text);
    std::string sign;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-') sign = "-";
        s.erase(0, 1);
    }
    std::string exponent;
    if (size_t e = s.find_first_of("eE"); e != std::string::npos) {
        exponent = s.substr(e + 1);
        s.resize(e);
        std::string_view digits = exponent;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
        if (!AllDigits(digits)) return false;
    }
    size_t dots = std::count(s.begin(), s.end(), '.');
    size_t commas = std::count(s.begin(), s.end(), ',');
    char decimal = 0, grouping = 0;
    // With both present, the one further right is the decimal separator and may occur once:
    // "1.234,56" and "1,234.56" both give 1234.56.
    if (dots && commas) {
        decimal = s.rfind(',') > s.rfind('.') ? ',' : '.';
        grouping = decimal == ',' ? '.' : ',';
        if (std::count(s.begin(), s.end(), decimal) != 1) return false;
    } else if (commas) {
        if (commas > 1) return false;
        decimal = ',';
    } else if (dots == 1) {
        // A single dot is a decimal point even before three digits: "1.234" is a little over one,
        // while "1.234.567" has only thousands.
        decimal = '.';
    } else if (dots > 1) {
        grouping = '.';
    }
    std::string integer = s, fraction;
    if (decimal) {
        size_t point = s.find(decimal);
        integer = s.substr(0, point);
        fraction = s.substr(point + 1);
        if (fraction.find(grouping ? grouping : decimal) != std::string::npos) return false;
    }
    if (grouping && !RemoveGrouping(integer, grouping)) return false;
    // One side may be missing, as in ",5" or "5,", but not both.
    if (integer.empty() && fraction.empty()) return false;
    if (!integer.empty() && !AllDigits(integer)) return false;
    if (!fraction.empty() && !AllDigits(fraction)) return false;

    // std::from_chars takes only "." as the point and no leading "+", so the text is rebuilt:
    // "-1.234,5e2" becomes "-1234.5e2".
    std::string plain = sign + (integer.empty() ? "0" : integer) + "." +
                        (fraction.empty() ? "0" : fraction) +
                        (exponent.empty() ? "" : "e" + exponent);
    double value = 0.0;
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An exponent too large for a double, as in "1e999", fails here instead of yielding infinity.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() ||
        !std::isfinite(value))
        return false;
    out = value;
    return true;
}

double StrToFloat(const std::string& text) {
    double value = 0.0;
    if (!TryStrToFloat(text, value)) throw std::invalid_argument(FloatError(text));
    return value;
}

double StrToFloatDef(const std::string& text, double fallback) {
    double value = 0.0;
    return TryStrToFloat(text, value) ? value : fallback;
}

namespace {

bool TryStrToInt(const std::string& text, int64_t& out) {
    std::string s = TrimNumero(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    std::string_view digits = s;
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    if (!AllDigits(digits)) return false;
    // Digits beyond the 64-bit range pass the check above but fail here, so StrToInt throws and
    // StrToIntDef gives its fallback.
    auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

}  // namespace

int64_t StrToInt(const std::string& text) {
    int64_t value = 0;
    if (!TryStrToInt(text, value))
        throw std::invalid_argument("'" + text + "' não é um número inteiro válido");
    return value;
}

int64_t StrToIntDef(const std::string& text, int64_t fallback) {
    int64_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

}  // namespace zorv
