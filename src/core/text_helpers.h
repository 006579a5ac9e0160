// Text and month helpers of the sale screen: the accent and punctuation stripper applied to
// descriptions sent to the fiscal printer, and the month-and-year helpers of the fiscal
// reading periods. Pure functions.
#pragma once

#include <string>

namespace zorv {

std::string TirarCaracteresEspeciais(const std::string& text, bool replaceWithSpace);

std::string DataPrimeiroDiaMes(const std::string& mmYY);    // 02/16 → 01/02/2016
std::string AnoCom4Digitos(const std::string& mmYY);        // 02/16 → 2016
std::string UltimoDiaMes(const std::string& mmYY);          // 02/16 or 0216 → 29
std::string DataUltimoDiaMesMMYY(const std::string& mmYY);  // 02/16 → 29/02/2016
std::string DataUltimoDiaMes(const std::string& mmYYYY);    // 02/2025 → 28/02/2025
std::string CompetenciaAnterior(const std::string& mmYY);   // 01/16 → 12/2015

}  // namespace zorv
