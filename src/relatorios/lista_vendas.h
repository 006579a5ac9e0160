// The sales of a period one by one, with their items: the list of the "Relatórios" window,
// from which an "ORÇAMENTO" receipt is printed again.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"
#include "relatorios/periodo_relatorio.h"

namespace zorv {

class TMotorBanco;

struct TVendaListada {
    long long Id = 0;  // 0: an old sale, known by its moment and operator only
    TDateTime Momento;
    std::string Usuario, CnpjCpf, FormaPagamento, Documento, Situacao;
    double TotalBruto = 0, Desconto = 0, TotalLiquido = 0, ValorPago = 0, Troco = 0;
    long long COO = -1, CCF = -1;
};

struct TItemListado {
    std::string Codigo, Nome, Unidade;
    double Quantidade = 0, PrecoUnitario = 0, Total = 0;
};

// The period's sales in the order they were made: those of VC, and the old ones (items without
// a sale row, one sale per moment and operator). Raises EDatabaseError.
std::vector<TVendaListada> ListarVendas(TMotorBanco& motor, const TPeriodoRelatorio& periodo);
// The items of `venda` in the order they were stored.
std::vector<TItemListado> ItensDaVenda(TMotorBanco& motor, const TVendaListada& venda);
std::vector<TItemListado> ItensDaVenda(TMotorBanco& motor, long long id);
// One sale; false when there is none with that id.
bool LerVenda(TMotorBanco& motor, long long id, TVendaListada& venda);

}  // namespace zorv
