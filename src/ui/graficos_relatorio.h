// The four charts of the owner's report, drawn the same in the "Relatórios" window and in
// its PDF: sales by hour (bars), by day (line), the ten products that sold most by value
// (horizontal bars) and the payment forms (pie). Each chart is new and owned by the caller.
#pragma once

#include <QChart>

#include "relatorios/relatorio_vendas.h"

namespace zorv {

QChart* GraficoPorHora(const TRelatorioVendas& relatorio);
QChart* GraficoPorDia(const TRelatorioVendas& relatorio);
QChart* GraficoProdutos(const TRelatorioVendas& relatorio);
QChart* GraficoFormasPagamento(const TRelatorioVendas& relatorio);

}  // namespace zorv
