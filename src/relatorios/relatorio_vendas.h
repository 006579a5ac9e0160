// The owner's report of a period, read from the sales (VC, one row per sale) and their items
// (VD): totals, sales by hour of day and by day, the products that sold most by value and by
// quantity, the payment forms and the operators. Cancelled sales are counted apart and left
// out of every other figure. Items stored without a sale row (VD.VC_ID empty or 0) count as
// one sale per moment and operator, without payment form. Used by the "Relatórios" window,
// its exports and the command-line tool.
#pragma once

#include <string>
#include <vector>

#include "relatorios/periodo_relatorio.h"

namespace zorv {

class TMotorBanco;

struct TTotaisRelatorio {
    long long Vendas = 0;
    long long Itens = 0;  // item rows of those sales
    double TotalBruto = 0, Descontos = 0, TotalLiquido = 0;
    double TicketMedio = 0;  // net total per sale
    long long Canceladas = 0;
    double TotalCancelado = 0;  // net total of the cancelled sales
};

// One line of a breakdown: the key (hour "00".."23", day "dd/mm/aaaa", payment form,
// operator), the number of sales and their net total.
struct TLinhaAgrupada {
    std::string Chave;
    long long Vendas = 0;
    double Total = 0;
};

struct TLinhaProduto {
    std::string Codigo, Nome;
    double Quantidade = 0, Total = 0;
};

struct TRelatorioVendas {
    TPeriodoRelatorio Periodo;
    TTotaisRelatorio Totais;
    std::vector<TLinhaAgrupada> PorHora;  // the hours that had sales, in order
    std::vector<TLinhaAgrupada> PorDia;   // every day of the period, in order, zeros included
    std::vector<TLinhaProduto> ProdutosPorValor, ProdutosPorQuantidade;  // the top ones
    std::vector<TLinhaAgrupada> PorFormaPagamento;  // "01- DINHEIRO", by net total
    std::vector<TLinhaAgrupada> PorOperador;        // by net total
};

// The text of the payment form of old sales, which did not record it.
constexpr char kFormaNaoInformada[] = "NÃO INFORMADA";

// Reads the report of `periodo` with a few grouped statements; `maisVendidos` products in
// each top list. Raises EDatabaseError with the engine's message.
TRelatorioVendas GerarRelatorioVendas(TMotorBanco& motor, const TPeriodoRelatorio& periodo,
                                      int maisVendidos = 10);

}  // namespace zorv
