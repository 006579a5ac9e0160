// A stored "ORÇAMENTO" printed again as it was made: the sale's items, totals and moment (so
// the same receipt number) under the shop's header of today's settings.
#pragma once

#include "configuracao/secao_config.h"
#include "venda/orcamento.h"

namespace zorv {

class TServicoRelatorios;

// The receipt of stored sale `idVenda`. Raises std::runtime_error with a Portuguese message
// when there is no such sale.
TOrcamento OrcamentoGravado(TServicoRelatorios& servico, const TMainSettings& settings,
                            long long idVenda);

// Prints it; raises as above, or when the receipt cannot be printed.
void ReimprimirOrcamento(TServicoRelatorios& servico, const TMainSettings& settings,
                         long long idVenda);

}  // namespace zorv
