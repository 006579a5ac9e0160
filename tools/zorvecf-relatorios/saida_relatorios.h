// The report as the command line prints it: the totals first ("Vendas: N", "Itens: N",
// "Total líquido: R$ X"), then the breakdowns.
#pragma once

#include <string>

#include "relatorios/relatorio_vendas.h"

namespace zorv::relatorios_cli {

std::string TextoRelatorio(const TRelatorioVendas& relatorio);

}  // namespace zorv::relatorios_cli
