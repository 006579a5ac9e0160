// The owner's report as a PDF on A4: the totals and the tables, then the four charts, and
// the check against the printer when there is one. Used by the "Relatórios" window and by
// zorvecf-relatorios; needs the application object of the toolkit.
#pragma once

#include <string>
#include <vector>

#include "relatorios/conciliacao_ecf.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

// Raises std::runtime_error with a Portuguese message when the file cannot be written.
void GerarPdfRelatorio(const TRelatorioVendas& relatorio, const std::string& arquivo,
                       const std::vector<TConciliacaoDia>& conciliacoes = {});

}  // namespace zorv
