/*
 * Rebuilds the receipt of a stored sale from the reports service and prints it. OrcamentoGravado
 * reads the sale and its items and hands them to MontarOrcamento, as ReimprimirOrcamento then
 * hands the result to the printing.
 */
#include "ui/reimpressao_orcamento.h"

#include <stdexcept>

#include "core/money.h"
#include "core/number_format.h"
#include "relatorios/servico_relatorios.h"
#include "ui/impressao_orcamento.h"

namespace zorv {

TOrcamento OrcamentoGravado(TServicoRelatorios& servico, const TMainSettings& settings,
                            long long idVenda) {
    TVendaListada venda;
    // The sale is looked up first, so an unknown number raises before any item is read.
    if (!servico.Venda(idVenda, venda))
        throw std::runtime_error("Venda " + std::to_string(idVenda) + " não encontrada.");
    std::vector<ItemVenda> itens;
    // Item amounts become text here: three decimals for the quantity, four for the unit price, two
    // for the total.
    for (const TItemListado& item : servico.Itens(idVenda))
        itens.push_back(
            {item.Codigo, item.Nome, item.Unidade, FormatFloat("0.000", item.Quantidade),
             FormatFloat("0.0000", item.PrecoUnitario), FormatFloat("0.00", item.Total), ""});
    TotaisVenda totais{Money::FromDouble(venda.TotalBruto), Money::FromDouble(venda.Desconto),
                       Money::FromDouble(venda.TotalLiquido), Money::FromDouble(venda.ValorPago)};
    return MontarOrcamento(settings, itens, totais, venda.Momento);
}

void ReimprimirOrcamento(TServicoRelatorios& servico, const TMainSettings& settings,
                         long long idVenda) {
    ImprimirOrcamento(OrcamentoGravado(servico, settings, idVenda),
                      settings.VisualizarCupomNaoFiscal);
}

}  // namespace zorv
