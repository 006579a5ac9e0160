// The lines of the aliquot listing window: one per aliquot the printer holds, in its order,
// and a closing rule.
#pragma once

#include <string>
#include <vector>

namespace zorv {

class TFiscECFAliquotas;

// "Aliquota: 01 Indice: 01 -> 17,5 Tipo: T" … then 33 "-".
std::vector<std::string> ListagemAliquotas(const TFiscECFAliquotas& aliquotas);

}  // namespace zorv
