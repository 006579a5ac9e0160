// The month-and-year helpers of the fiscal reading periods: first and last day of a month
// given as MM/YY or MM/YYYY, the four-digit year and the previous month. Pure functions; a
// non-digit where digits belong raises std::invalid_argument.
#pragma once

#include <string>

namespace zorv {

std::string DataPrimeiroDiaMes(const std::string& mmYY);    // 02/16 → 01/02/2016
std::string AnoCom4Digitos(const std::string& mmYY);        // 02/16 → 2016
std::string UltimoDiaMes(const std::string& mmYY);          // 02/16 or 0216 → 29
std::string DataUltimoDiaMesMMYY(const std::string& mmYY);  // 02/16 → 29/02/2016
std::string DataUltimoDiaMes(const std::string& mmYYYY);    // 02/2025 → 28/02/2025
std::string CompetenciaAnterior(const std::string& mmYY);   // 01/16 → 12/2015

}  // namespace zorv
