/*
 * Builds the printed report in a single string, which Executa sends to its output stream.
 * TextoRelatorio writes the totals, then hands the same string to Secao and Produtos, which append
 * one titled block per breakdown. Blocks follow the order of those calls and rows the order they
 * have in the report, since nothing is sorted or summed here.
 */
#include "zorvecf-relatorios/saida_relatorios.h"

#include "core/number_format.h"

namespace zorv::relatorios_cli {

namespace {

std::string Reais(double v) {
    return "R$ " + FormatFloat("###,##0.00", v);
}

void Secao(std::string& texto, const std::string& titulo,
           const std::vector<TLinhaAgrupada>& linhas) {
    // The leading line break leaves a blank line before the title, which is written even when
    // there are no rows.
    texto += "\n" + titulo + ":\n";
    for (const auto& l : linhas)
        texto += "  " + l.Chave + ": " + std::to_string(l.Vendas) + " venda(s), " + Reais(l.Total) +
                 "\n";
}

void Produtos(std::string& texto, const std::string& titulo,
              const std::vector<TLinhaProduto>& linhas) {
    texto += "\n" + titulo + ":\n";
    // Quantities show three decimals, so a fraction such as 0.125 is not rounded away.
    for (const auto& p : linhas)
        texto += "  " + p.Codigo + " " + p.Nome + ": " + FormatFloat("###,##0.000", p.Quantidade) +
                 ", " + Reais(p.Total) + "\n";
}

}  // namespace

std::string TextoRelatorio(const TRelatorioVendas& r) {
    const TTotaisRelatorio& t = r.Totais;
    std::string texto;
    texto += "Vendas: " + std::to_string(t.Vendas) + "\n";
    texto += "Itens: " + std::to_string(t.Itens) + "\n";
    texto += "Total líquido: " + Reais(t.TotalLiquido) + "\n";
    texto += "Total bruto: " + Reais(t.TotalBruto) + "\n";
    texto += "Descontos: " + Reais(t.Descontos) + "\n";
    texto += "Ticket médio: " + Reais(t.TicketMedio) + "\n";
    texto += "Canceladas: " + std::to_string(t.Canceladas) + " (" + Reais(t.TotalCancelado) + ")\n";
    texto += "Período: " + r.Periodo.Texto() + "\n";
    Secao(texto, "Por hora", r.PorHora);
    Secao(texto, "Por dia", r.PorDia);
    Produtos(texto, "Mais vendidos por valor", r.ProdutosPorValor);
    Produtos(texto, "Mais vendidos por quantidade", r.ProdutosPorQuantidade);
    Secao(texto, "Por forma de pagamento", r.PorFormaPagamento);
    Secao(texto, "Por operador", r.PorOperador);
    return texto;
}

}  // namespace zorv::relatorios_cli
