// What the "Relatórios" window and its exports read, over the program's database: the
// report of a period, its sales with their items, and the check of a day against the
// printer. Each call reaches the connection the database has at that moment.
#pragma once

#include <vector>

#include "relatorios/conciliacao_ecf.h"
#include "relatorios/lista_vendas.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

class TDatabase;

class TServicoRelatorios {
  public:
    explicit TServicoRelatorios(TDatabase& banco) : banco_(banco) {}
    virtual ~TServicoRelatorios() = default;

    TRelatorioVendas Relatorio(const TPeriodoRelatorio& periodo);
    std::vector<TVendaListada> Vendas(const TPeriodoRelatorio& periodo);
    std::vector<TItemListado> Itens(const TVendaListada& venda);
    std::vector<TItemListado> Itens(long long idVenda);
    bool Venda(long long idVenda, TVendaListada& venda);
    TConciliacaoDia Conciliar(const TDadosZDia& z);
    // The database read, for a worker that opens a connection of its own to it.
    TDatabase& Banco() { return banco_; }

  private:
    TDatabase& banco_;
};

}  // namespace zorv
