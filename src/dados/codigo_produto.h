// The internal product codes: EAN-13 with the prefix "789", numbered from a counter, and
// the check digit routine every caller shares.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

class UIServices;

// The text followed by its check digit: weights 1 and 3 alternating from the left over the
// first 12 digits, DV = 10 − (sum mod 10), so a sum that is a multiple of 10 gives "10" and a
// 14-character result. Fewer than 12 leading digits: shows "Erro no código de barras."
// through `ui` and abandons the action (EAbort).
std::string CalcularDV(UIServices& ui, const std::string& codigo12);

// The largest counter value that still fits the nine digits of a code body.
constexpr int64_t kMaiorContadorCodigo = 999'999'999;

// "789" + the counter written with nine digits ("789000000003" for 3).
std::string CorpoCodigoInterno(int64_t contador);

}  // namespace zorv
