// The program's date-time value: days since 30/12/1899 as a double, the fraction being the
// time of day, with the calendar arithmetic and the Brazilian texts the program prints.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

struct TDateTime {
    double value = 0.0;  // 0 = 30/12/1899 00:00

    TDateTime() = default;
    explicit TDateTime(double v) : value(v) {}
    auto operator<=>(const TDateTime&) const = default;
};

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Two-digit years: 50 to 99 are 1950 to 1999, 00 to 49 are 2000 to 2049.
int WidenYear(int twoDigits);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Raise std::invalid_argument ("Data inválida") for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
TDateTime EncodeDateTime(const DateParts& parts);
DateParts DecodeDateTime(TDateTime dt);  // rounded to the millisecond

TDateTime DateOf(TDateTime dt);  // the day at 00:00
TDateTime IncDay(TDateTime dt, int days);

// Delphi-style picture: d dd m mm yy yyyy h hh n nn s ss z zzz, "/" and ":" literal,
// text between quotes copied. Examples: "dd/mm/yyyy", "hh:nn:ss", "dd/mm hh:nn:ss:zzz".
std::string FormatDateTime(const std::string& picture, TDateTime dt);
std::string DateToStr(TDateTime dt);  // dd/mm/yyyy
std::string TimeToStr(TDateTime dt);  // hh:nn:ss

// "dd/mm/yyyy" (also d/m/yy, two-digit years widened 50-99 → 1950-1999, 00-49 → 2000-2049).
// Raise std::invalid_argument with "'<text>' não é uma data válida" on anything else.
TDateTime StrToDate(const std::string& text);
bool TryStrToDate(const std::string& text, TDateTime& out);

// Unix seconds ⇄ TDateTime (no time zone: the value is local wall-clock time).
TDateTime FromUnixLocal(int64_t unixSeconds, int msec = 0);

}  // namespace zorv
