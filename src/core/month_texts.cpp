#include "core/month_texts.h"

#include <stdexcept>

#include "core/date_time.h"

namespace zorv {
namespace {

// Characters `first`..`first + count - 1` (1-based) of the text, as much of it as exists.
std::string Copy(const std::string& text, size_t first, size_t count) {
    if (first < 1 || first > text.size()) return "";
    return text.substr(first - 1, count);
}

int ToNumber(const std::string& digits) {
    bool ok = !digits.empty() && digits.size() <= 4;
    for (char c : digits) ok = ok && c >= '0' && c <= '9';
    if (!ok) throw std::invalid_argument("'" + digits + "' não é um número inteiro válido");
    return std::stoi(digits);
}

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The last day of the month named by its two digits ("01" to "12"), "" for any other month
// text. Only February reads the year (so a bad year fails there alone); a two-digit year is
// widened first. Leap years are the Gregorian ones: 2000 is one, 1900 and 2100 are not.
std::string LastDay(const std::string& month, const std::string& yearText, bool twoDigitYear) {
    constexpr const char* kMonths[] = {"01", "02", "03", "04", "05", "06",
                                       "07", "08", "09", "10", "11", "12"};
    for (int m = 1; m <= 12; ++m) {
        if (month != kMonths[m - 1]) continue;
        int year = 1;  // the other months have the same length every year
        if (m == 2) year = twoDigitYear ? WidenYear(ToNumber(yearText)) : ToNumber(yearText);
        return std::to_string(DaysInMonth(year, m));
    }
    return "";
}

}  // namespace

std::string AnoCom4Digitos(const std::string& mmYY) {
    return std::to_string(WidenYear(ToNumber(Copy(mmYY, 4, 2))));
}

std::string DataPrimeiroDiaMes(const std::string& mmYY) {
    ToNumber(Copy(mmYY, 1, 2));  // the month must be digits too
    return "01/" + Copy(mmYY, 1, 3) + AnoCom4Digitos(mmYY);
}

std::string UltimoDiaMes(const std::string& mmYY) {
    std::string text = mmYY.size() == 4 ? mmYY.substr(0, 2) + "/" + mmYY.substr(2, 2) : mmYY;
    return LastDay(Copy(text, 1, 2), Copy(text, 4, 2), true);
}

std::string DataUltimoDiaMesMMYY(const std::string& mmYY) {
    return UltimoDiaMes(mmYY) + "/" + Copy(mmYY, 1, 3) + AnoCom4Digitos(mmYY);
}

std::string DataUltimoDiaMes(const std::string& mmYYYY) {
    return LastDay(Copy(mmYYYY, 1, 2), Copy(mmYYYY, 4, 4), false) + "/" + mmYYYY;
}

std::string CompetenciaAnterior(const std::string& mmYY) {
    std::string month = Copy(mmYY, 1, 2);
    if (month == "01") {
        int year = ToNumber(Copy(mmYY, 4, 2)) - 1;
        if (year < 0) year = 99;
        return "12/" + std::to_string(WidenYear(year));
    }
    int number = ToNumber(month);
    if (number < 1 || number > 12) throw std::invalid_argument("Mês inválido: '" + month + "'");
    return TwoDigits(number - 1) + "/" + AnoCom4Digitos(mmYY);
}

}  // namespace zorv
