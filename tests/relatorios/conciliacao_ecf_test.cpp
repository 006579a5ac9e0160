// The check of a day's stored coupons against the printer's totals of that day.
#include <gtest/gtest.h>

#include "dados/data_fixture.h"
#include "relatorios/conciliacao_ecf.h"
#include "relatorios/semana_vendas.h"

namespace zorv::test {
namespace {

class ConciliacaoTest : public NosDoisMotores<DataTest> {
  protected:
    void SetUp() override {
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
        GravarSemana(Motor());
    }
    TMotorBanco& Motor() { return dm_->ABSDatabase1.Motor(); }
    static TDadosZDia Z(int dia, double vendaBruta, double cancelamentos, long long ccf) {
        return {EncodeDate(2026, 12, dia), vendaBruta, cancelamentos, ccf, -1};
    }

    std::unique_ptr<TDM1> dm_;
};
ZORV_NOS_DOIS_MOTORES(ConciliacaoTest);

TEST_P(ConciliacaoTest, DaysWhoseCouponsMatchThePrinter) {
    struct Caso {
        TDadosZDia z;
        double bruta, cancelada;
        size_t cupons;
    };
    const Caso casos[] = {
        {Z(7, 74.40, 0, 6), 74.40, 0, 2},
        {Z(8, 37.60, 0, 7), 37.60, 0, 1},          // the receipt of that day is no coupon
        {Z(9, 31.80, 31.80, 8), 31.80, 31.80, 1},  // a cancelled coupon counts on both sides
        {Z(13, 0, 0, 9), 0, 0, 0},
    };
    for (const auto& c : casos) {
        TConciliacaoDia r = ConciliarDia(Motor(), c.z);
        SCOPED_TRACE(DateToStr(c.z.Dia));
        EXPECT_TRUE(r.Confere());
        EXPECT_DOUBLE_EQ(r.VendaBrutaGravada, c.bruta);
        EXPECT_DOUBLE_EQ(r.CancelamentosGravados, c.cancelada);
        EXPECT_EQ(r.Cupons.size(), c.cupons);
    }
}

TEST_P(ConciliacaoTest, FindsACouponPrintedButNotStoredAndASaleStoredButNotPrinted) {
    // On 10/12 the printer made CCF 10 after CCF 9 (5,00) and kept no row of it; a sale of
    // 9,99 was stored but its coupon never printed.
    GravarVenda(Motor(), {20,
                          {2026, 12, 10, 16, 30},
                          "ANA",
                          "01",
                          "DINHEIRO",
                          "CUPOM",
                          "imprimindo",
                          -1,
                          -1,
                          0,
                          {{"005", "SABAO", 1, 9.99}}});
    TConciliacaoDia r = ConciliarDia(Motor(), Z(10, 45.90, 0, 10));
    EXPECT_FALSE(r.Confere());
    EXPECT_DOUBLE_EQ(r.VendaBrutaGravada, 40.90);
    EXPECT_DOUBLE_EQ(r.DiferencaVendaBruta, 5.00);
    ASSERT_EQ(r.Diferencas.size(), 2u);

    const TDiferencaConciliacao& naoGravado = r.Diferencas[0];
    EXPECT_EQ(naoGravado.Tipo, TTipoDiferenca::CupomNaoGravado);
    EXPECT_EQ(naoGravado.CCF, 10);
    ASSERT_TRUE(naoGravado.Anterior);
    EXPECT_EQ(naoGravado.Anterior->CCF, 9);
    EXPECT_FALSE(naoGravado.Seguinte);  // CCF 10 of 14/12 is another day
    EXPECT_EQ(naoGravado.Descricao,
              "Cupom impresso e não gravado: CCF 10. Antes: venda 6, CCF 9, COO 17, 10/12/2026 "
              "15:45:00, R$ 40,90.");

    const TDiferencaConciliacao& naoImpressa = r.Diferencas[1];
    EXPECT_EQ(naoImpressa.Tipo, TTipoDiferenca::VendaNaoImpressa);
    ASSERT_TRUE(naoImpressa.Venda);
    EXPECT_EQ(naoImpressa.Venda->Id, 20);
    ASSERT_TRUE(naoImpressa.Anterior);
    EXPECT_EQ(naoImpressa.Anterior->Id, 6);
    EXPECT_EQ(naoImpressa.Descricao,
              "Venda gravada e não impressa: venda 20, 10/12/2026 16:30:00, R$ 9,99. Antes: "
              "venda 6, CCF 9, COO 17, 10/12/2026 15:45:00, R$ 40,90.");
}

TEST_P(ConciliacaoTest, AGapBetweenStoredCouponsIsListedWithBothNeighbours) {
    // Coupon CCF 6 of 07/12 is lost from the file: the day's first (5) and the next day's
    // counters still frame it.
    Motor().Executar("DELETE FROM VD WHERE VC_ID = 2; DELETE FROM VC WHERE ID = 2");
    TConciliacaoDia r = ConciliarDia(Motor(), Z(7, 74.40, 0, 6));
    EXPECT_DOUBLE_EQ(r.DiferencaVendaBruta, 15.90);
    ASSERT_EQ(r.Diferencas.size(), 1u);
    EXPECT_EQ(r.Diferencas[0].CCF, 6);
    ASSERT_TRUE(r.Diferencas[0].Anterior);
    EXPECT_EQ(r.Diferencas[0].Anterior->CCF, 5);

    // Without the printer's last counter, the gap between two stored ones still shows.
    Motor().Executar("DELETE FROM VD WHERE VC_ID = 1; DELETE FROM VC WHERE ID = 1");
    GravarVenda(
        Motor(),
        {30, {2026, 12, 7, 9, 0}, "ANA", "01", "DINHEIRO", "CUPOM", "impresso", 9, 4, 0, {kArroz}});
    GravarVenda(Motor(), {31,
                          {2026, 12, 7, 11, 0},
                          "ANA",
                          "01",
                          "DINHEIRO",
                          "CUPOM",
                          "impresso",
                          12,
                          6,
                          0,
                          {kArroz}});
    TConciliacaoDia semCcf = ConciliarDia(Motor(), Z(7, -1, -1, -1));
    ASSERT_EQ(semCcf.Diferencas.size(), 1u);
    EXPECT_EQ(semCcf.Diferencas[0].CCF, 5);
    ASSERT_TRUE(semCcf.Diferencas[0].Anterior && semCcf.Diferencas[0].Seguinte);
    EXPECT_EQ(semCcf.Diferencas[0].Anterior->Id, 30);
    EXPECT_EQ(semCcf.Diferencas[0].Seguinte->Id, 31);
}

}  // namespace
}  // namespace zorv::test
