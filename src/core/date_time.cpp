/*
 * Converts between calendar fields, texts and a double that counts days from 30/12/1899. Dates
 * pass through a day number counted from 01/01/1970: EncodeDate gets it from DaysFromCivil and
 * shifts it by kEpochOffset, while DecodeDateTime shifts it back and lets CivilFromDays split it.
 * Formatting decodes first and then walks the picture; parsing checks the fields with IsValidDate
 * before it encodes.
 */
#include "core/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

namespace zorv {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count with the year before, so the leap day ends a year that begins in
    // March. 30/12/1899 gives era 4, yoe 299, doy 304 and doe 109511, hence 584388 + 109511 -
    // 719468 = -25569.
    y -= m <= 2;
    // Integer division truncates towards zero, so a negative year is first moved down by 399 to
    // get the floor; yoe then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil: finds the era of 146097 days (400 years), then the year within it, then
// the day of a year that begins in March. mp runs from 0 for March to 11 for February.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365, so the last day of a leap year stays in its
    // own year: doe 1460 gives (1460 - 1) / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// 30/12/1899 counted from 01/01/1970.
const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);

}  // namespace

int WidenYear(int twoDigits) {
    return twoDigits >= 50 ? 1900 + twoDigits : 2000 + twoDigits;
}

bool IsLeapYear(int year) {
    return std::chrono::year{year}.is_leap();
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const auto last = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) throw std::invalid_argument("Data inválida");
    // 01/01/1970 has day number 0 and becomes 0 - (-25569) = 25569.
    return TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset));
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999)
        throw std::invalid_argument("Hora inválida");
    // 12:30 is 45,000,000 ms and is stored as about 0.520833. The result stays below 1, since
    // 24:00 is refused above.
    int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return TDateTime(static_cast<double>(ms) / kMsPerDay);
}

// 29/12/1899 06:00 is day -1 with a fraction of 0.25 and becomes -1.25, not -0.75. DecodeDateTime
// relies on this when it reads the fraction without its sign.
TDateTime EncodeDateTime(const DateParts& p) {
    TDateTime date = EncodeDate(p.year, p.month, p.day);
    TDateTime time = EncodeTime(p.hour, p.minute, p.second, p.msec);
    // Before the epoch the fraction counts away from zero, as in the classic representation.
    return TDateTime(date.value >= 0 ? date.value + time.value : date.value - time.value);
}

DateParts DecodeDateTime(TDateTime dt) {
    double days = std::trunc(dt.value);
    // Most times have no exact binary fraction, so truncating here could lose a millisecond.
    int64_t ms = std::llround(std::fabs(dt.value - days) * kMsPerDay);
    if (ms >= kMsPerDay) {  // rounding reached midnight of the next day
        ms -= kMsPerDay;
        days += dt.value >= 0 ? 1 : -1;
    }
    DateParts p;
    CivilFromDays(static_cast<int64_t>(days) + kEpochOffset, p.year, p.month, p.day);
    p.msec = static_cast<int>(ms % 1000);
    int64_t secs = ms / 1000;
    p.second = static_cast<int>(secs % 60);
    p.minute = static_cast<int>((secs / 60) % 60);
    p.hour = static_cast<int>(secs / 3600);
    return p;
}

// Goes through the decoded parts, so a year outside 1 to 9999 raises in EncodeDate.
TDateTime DateOf(TDateTime dt) {
    DateParts p = DecodeDateTime(dt);
    return EncodeDate(p.year, p.month, p.day);
}

TDateTime IncDay(TDateTime dt, int days) {
    return TDateTime(dt.value + days);
}

std::string FormatDateTime(const std::string& picture, TDateTime dt) {
    const DateParts p = DecodeDateTime(dt);
    std::string out;
    size_t i = 0;
    char lastToken = 0;
    // Counts how often the letter repeats from position i; setting bit 0x20 makes the comparison
    // ignore case.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < picture.size() && (picture[i + n] | 0x20) == c) ++n;
        return n;
    };
    while (i < picture.size()) {
        char c = picture[i];
        char lower = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            size_t end = picture.find(c, i + 1);
            // A quote left open copies the rest of the picture; i then passes the end and the loop
            // stops.
            if (end == std::string::npos) end = picture.size();
            out.append(picture, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        size_t n = (lower >= 'a' && lower <= 'z') ? run(lower) : 0;
        // "m" right after an hour token is minutes, as in "hh:mm".
        if (lower == 'm' && lastToken == 'h') lower = 'n';
        // Updated after m has become n, so in "hh:mm dd/mm" the first mm is minutes and the second
        // the month. Separators and quoted text leave it unchanged, which carries the h across the
        // colon.
        if (n && std::string_view("dmyhnsz").find(lower) != std::string_view::npos)
            lastToken = lower;
        switch (n ? lower : '\0') {
            case 'd':
                out += n >= 2 ? fmt::format("{:02}", p.day) : fmt::format("{}", p.day);
                break;
            case 'm':
                out += n >= 2 ? fmt::format("{:02}", p.month) : fmt::format("{}", p.month);
                break;
            case 'y':
                out += n >= 3 ? fmt::format("{:04}", p.year) : fmt::format("{:02}", p.year % 100);
                break;
            case 'h':
                out += n >= 2 ? fmt::format("{:02}", p.hour) : fmt::format("{}", p.hour);
                break;
            case 'n':
                out += n >= 2 ? fmt::format("{:02}", p.minute) : fmt::format("{}", p.minute);
                break;
            case 's':
                out += n >= 2 ? fmt::format("{:02}", p.second) : fmt::format("{}", p.second);
                break;
            case 'z':
                out += n >= 3 ? fmt::format("{:03}", p.msec) : fmt::format("{}", p.msec);
                break;
            default:
                // Separators, unknown letters and the bytes of UTF-8 characters are copied one at
                // a time, with their case kept.
                out += c;
                n = 1;
        }
        if (n && (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 'n' ||
                  lower == 's' || lower == 'z'))
            i += n;
        else
            i += 1;
    }
    return out;
}

std::string DateToStr(TDateTime dt) {
    return FormatDateTime("dd/mm/yyyy", dt);
}
std::string TimeToStr(TDateTime dt) {
    return FormatDateTime("hh:nn:ss", dt);
}

// Reads the three fields in one pass; a slash counts only after at least one digit, so "1//2024"
// fails, as do spaces and empty text. `out` is left untouched on failure.
bool TryStrToDate(const std::string& text, TDateTime& out) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int field = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Four digits at most in a field also keeps the sum from overflowing.
            if (++digits[field] > 4) return false;
            parts[field] = parts[field] * 10 + (c - '0');
        } else if (c == '/' && field < 2 && digits[field] > 0) {
            ++field;
        } else {
            return false;
        }
    }
    if (field != 2 || digits[2] == 0 || digits[0] > 2 || digits[1] > 2) return false;
    // The number of digits typed decides, not the value: "5/3/24" gives 2024, while "5/3/0024"
    // stays year 24.
    int year = digits[2] <= 2 ? WidenYear(parts[2]) : parts[2];
    if (!IsValidDate(year, parts[1], parts[0])) return false;
    out = EncodeDate(year, parts[1], parts[0]);
    return true;
}

TDateTime StrToDate(const std::string& text) {
    TDateTime out;
    if (!TryStrToDate(text, out))
        throw std::invalid_argument("'" + text + "' não é uma data válida");
    return out;
}

TDateTime FromUnixLocal(int64_t unixSeconds, int msec) {
    // Rounds down for negative seconds too, so that secs lies within 0 to 86399: -1 gives day -1
    // and second 86399, which is 31/12/1969 23:59:59.
    int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
    int64_t secs = unixSeconds - days * 86400;
    return TDateTime(static_cast<double>(days - kEpochOffset) +
                     static_cast<double>(secs * 1000 + msec) / kMsPerDay);
}

}  // namespace zorv
