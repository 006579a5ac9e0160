// A stored "ORÇAMENTO" printed again as it was made: the sale's items, totals and moment (so
// the same receipt number) under the shop's header of today's settings.
#pragma once

#include "sale/main_settings.h"

namespace zorv {

class TServicoRelatorios;

// Raises std::runtime_error with a Portuguese message when there is no such sale or the
// receipt cannot be printed.
void ReimprimirOrcamento(TServicoRelatorios& servico, const TMainSettings& settings,
                         long long idVenda);

}  // namespace zorv
