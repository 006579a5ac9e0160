// Small shared operations applied to what the operator types and to every stored record.
#pragma once

#include <string>

#include "core/record.h"

namespace zorv {

class UIServices;

// Removes "." "-" "/" ";" "_" "=" ":" from a typed CPF/CNPJ. An empty text shows the error
// box "CPF/CNPJ em branco!" through `ui` and throws EAbort.
std::string LimparCPFCNPJ(UIServices& ui, const std::string& text);
// The same removal on a text known not to be empty; shows nothing.
std::string SemPontuacaoCPFCNPJ(const std::string& text);

// Before a record is stored: empty numeric fields become 0, currency rounded to cents.
void ZerarNumericosVazios(RecordFields& record);

}  // namespace zorv
