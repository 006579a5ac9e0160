/*
 * Forwards each request to the report functions with the engine that banco_.Motor() returns at the
 * time of the call, so no engine reference is kept between calls. Results and exceptions pass
 * through unchanged.
 */
#include "relatorios/servico_relatorios.h"

#include "dados/database.h"

namespace zorv {

// `maisVendidos` keeps its default, so each top list is asked for 10 products.
TRelatorioVendas TServicoRelatorios::Relatorio(const TPeriodoRelatorio& periodo) {
    return GerarRelatorioVendas(banco_.Motor(), periodo);
}

std::vector<TVendaListada> TServicoRelatorios::Vendas(const TPeriodoRelatorio& periodo) {
    return ListarVendas(banco_.Motor(), periodo);
}

std::vector<TItemListado> TServicoRelatorios::Itens(const TVendaListada& venda) {
    return ItensDaVenda(banco_.Motor(), venda);
}

std::vector<TItemListado> TServicoRelatorios::Itens(long long idVenda) {
    return ItensDaVenda(banco_.Motor(), idVenda);
}

bool TServicoRelatorios::Venda(long long idVenda, TVendaListada& venda) {
    return LerVenda(banco_.Motor(), idVenda, venda);
}

TConciliacaoDia TServicoRelatorios::Conciliar(const TDadosZDia& z) {
    return ConciliarDia(banco_.Motor(), z);
}

}  // namespace zorv
