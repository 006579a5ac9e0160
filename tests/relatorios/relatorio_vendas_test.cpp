// The report of a week with known totals, on the encrypted file and on the server.
#include <gtest/gtest.h>

#include "dados/data_fixture.h"
#include "relatorios/relatorio_vendas.h"
#include "relatorios/semana_vendas.h"

namespace zorv::test {
namespace {

// Each TEST_P below runs once per engine, so a query has to give the same figures on both. The
// week is written afresh for each test.
class RelatorioVendasTest : public NosDoisMotores<DataTest> {
  protected:
    void SetUp() override {
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
        GravarSemana(Motor());
    }
    TMotorBanco& Motor() { return dm_->ABSDatabase1.Motor(); }
    TRelatorioVendas Semana() {
        return GerarRelatorioVendas(Motor(), PeriodoDasDatas("07/12/2026", "13/12/2026"));
    }

    std::unique_ptr<TDM1> dm_;
};
ZORV_NOS_DOIS_MOTORES(RelatorioVendasTest);

using Linhas = std::vector<std::tuple<std::string, long long, double>>;

// Turns the rows into tuples so that one EXPECT_EQ checks keys, counts, totals and also the order
// of the rows.
Linhas Tuplas(const std::vector<TLinhaAgrupada>& linhas) {
    Linhas tuplas;
    for (const auto& l : linhas) tuplas.emplace_back(l.Chave, l.Vendas, l.Total);
    return tuplas;
}

// Sales 1, 2, 3, 4, 6 and 7 bring 9 items and 174,10 gross. The two old items without a sale share
// a moment, so they count as one more sale of 16,90, giving 7, 11 and 191,00. The average is
// 188,40 / 7, rounded to 26,91.
TEST_P(RelatorioVendasTest, TotaisLeaveCancelledSalesApartAndCountOldItemsByMoment) {
    TTotaisRelatorio t = Semana().Totais;
    EXPECT_EQ(t.Vendas, 7);
    EXPECT_EQ(t.Itens, 11);
    EXPECT_DOUBLE_EQ(t.TotalBruto, 191.00);
    EXPECT_DOUBLE_EQ(t.Descontos, 2.60);
    EXPECT_DOUBLE_EQ(t.TotalLiquido, 188.40);
    EXPECT_DOUBLE_EQ(t.TicketMedio, 26.91);
    EXPECT_EQ(t.Canceladas, 1);
    EXPECT_DOUBLE_EQ(t.TotalCancelado, 31.80);
}

TEST_P(RelatorioVendasTest, BreakdownsByHourDayPaymentFormAndOperator) {
    TRelatorioVendas r = Semana();
    // Totals here are net: hour 09 is 58,50 + 35,00, the latter after its 2,60 discount. Hours
    // without sales have no row, while PorDia keeps a zero row for each day, even the 9th with
    // only a cancelled coupon.
    EXPECT_EQ(Tuplas(r.PorHora), (Linhas{{"09", 2, 93.50}, {"10", 2, 20.10}, {"15", 3, 74.80}}));
    EXPECT_EQ(Tuplas(r.PorDia), (Linhas{{"07/12/2026", 2, 74.40},
                                        {"08/12/2026", 2, 52.00},
                                        {"09/12/2026", 0, 0},
                                        {"10/12/2026", 1, 40.90},
                                        {"11/12/2026", 1, 16.90},
                                        {"12/12/2026", 1, 4.20},
                                        {"13/12/2026", 0, 0}}));
    // Rows go from the highest total to the lowest. The old items carry no payment form, so their
    // 16,90 goes under kFormaNaoInformada.
    EXPECT_EQ(Tuplas(r.PorFormaPagamento), (Linhas{{"01- DINHEIRO", 3, 134.40},
                                                   {"03- CARTAO", 2, 20.10},
                                                   {"02- CHEQUE", 1, 17.00},
                                                   {kFormaNaoInformada, 1, 16.90}}));
    EXPECT_EQ(Tuplas(r.PorOperador),
              (Linhas{{"ANA", 3, 97.70}, {"BETO", 3, 73.80}, {"CARLOS", 1, 16.90}}));
}

TEST_P(RelatorioVendasTest, TopProductsByValueAndByQuantityWithoutTheCancelledItems) {
    TRelatorioVendas r = Semana();
    using Produtos = std::vector<std::tuple<std::string, std::string, double, double>>;
    auto tuplas = [](const std::vector<TLinhaProduto>& lista) {
        Produtos p;
        for (const auto& l : lista) p.emplace_back(l.Codigo, l.Nome, l.Quantidade, l.Total);
        return p;
    };
    // Product totals are before discounts, so the four add up to the gross 191,00. Coffee stays at
    // 2 because the cancelled coupon's 2 are left out.
    EXPECT_EQ(tuplas(r.ProdutosPorValor), (Produtos{{"001", "ARROZ 5KG", 4, 100.00},
                                                    {"002", "FEIJAO 1KG", 4, 34.00},
                                                    {"003", "CAFE 500G", 2, 31.80},
                                                    {"004", "AÇÚCAR 1KG", 6, 25.20}}));
    EXPECT_EQ(tuplas(r.ProdutosPorQuantidade), (Produtos{{"004", "AÇÚCAR 1KG", 6, 25.20},
                                                         {"001", "ARROZ 5KG", 4, 100.00},
                                                         {"002", "FEIJAO 1KG", 4, 34.00},
                                                         {"003", "CAFE 500G", 2, 31.80}}));
    // The limit cuts each list after its own ranking: sugar is last by value, yet still leads by
    // quantity.
    auto dois = GerarRelatorioVendas(Motor(), PeriodoDasDatas("07/12/2026", "13/12/2026"), 2);
    ASSERT_EQ(dois.ProdutosPorValor.size(), 2u);
    EXPECT_EQ(dois.ProdutosPorQuantidade[0].Codigo, "004");
}

TEST_P(RelatorioVendasTest, OneDayAndAnEmptyPeriod) {
    TRelatorioVendas dia =
        GerarRelatorioVendas(Motor(), PeriodoDasDatas("14/12/2026", "14/12/2026"));
    EXPECT_EQ(dia.Totais.Vendas, 1);
    EXPECT_EQ(dia.Totais.Itens, 1);
    EXPECT_DOUBLE_EQ(dia.Totais.TotalLiquido, 25.00);

    TRelatorioVendas vazio =
        GerarRelatorioVendas(Motor(), PeriodoDasDatas("01/01/2026", "02/01/2026"));
    EXPECT_EQ(vazio.Totais.Vendas, 0);
    // With no sales the average is 0 and not the result of a division by zero.
    EXPECT_DOUBLE_EQ(vazio.Totais.TicketMedio, 0);
    EXPECT_TRUE(vazio.PorHora.empty());
    EXPECT_EQ(vazio.PorDia.size(), 2u);
    EXPECT_TRUE(vazio.ProdutosPorValor.empty());
}

}  // namespace
}  // namespace zorv::test
