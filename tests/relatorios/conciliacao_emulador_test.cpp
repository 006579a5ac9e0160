// The check of a day against the printer emulator's own totals, read through the fiscal
// component: three coupons printed (the last one cancelled), of which the file keeps two and
// a sale whose coupon never printed.
#include <gtest/gtest.h>

#include "dados/data_fixture.h"
#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/emulator_run.h"
#include "relatorios/conciliacao_ecf.h"
#include "relatorios/semana_vendas.h"

#include "support/test_clocks.h"

namespace zorv::test {
namespace {

// No week of sales is stored here, so the database holds only the sales a test writes through
// Gravar.
class ConciliacaoEmuladorTest : public DataTest {
  protected:
    void SetUp() override {
        ui_.mainWindow = false;
        // The emulator has to exist first, because the component is prepared with the port it
        // reports and is activated on that port.
        run_ = std::make_unique<EmulatorRun>("mp4000");
        PreparaECF(ecf_, run_->Porta());
        ecf_.SetTimeOut(2);
        ecf_.Ativar();
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
    }
    // Runs before the members are destroyed, so the component is deactivated while the emulator
    // still exists.
    void TearDown() override { ecf_.Desativar(); }

    // One coupon of `qtde` × 2,50; returns its fiscal coupon counter.
    long long Cupom(double qtde) {
        TFiscECFBematech& d = Bematech(ecf_);
        d.AbreCupom();
        d.VendeItem("001", "ARROZ", "01", qtde, 2.5, 0, "UN", "%", "D");
        d.SubtotalizaCupom(0);
        // The payment equals the coupon's total, so nothing is left to pay and there is no change:
        // 4 units pay 10,00.
        d.EfetuaPagamento("01", qtde * 2.5);
        d.FechaCupom("");
        // The counter must be read before another coupon is opened, since the component reports
        // the current one.
        return std::stoll(ecf_.NumCCF());
    }
    // The date is the emulator's day, which the test confirms through z.Dia; a sale on another
    // date would fall outside the check. A negative `ccf` marks a sale without a coupon and leaves
    // both counters at -1.
    void Gravar(long long id, int minuto, const char* situacao, long long ccf, double qtde) {
        GravarVenda(dm_->ABSDatabase1.Motor(), {id,
                                                {2024, 3, 11, 10, minuto},
                                                "ANA",
                                                "01",
                                                "DINHEIRO",
                                                "CUPOM",
                                                situacao,
                                                ccf >= 0 ? ccf + 100 : -1,
                                                ccf,
                                                0,
                                                {{"001", "ARROZ", qtde, 2.5}}});
    }

    std::unique_ptr<EmulatorRun> run_;
    // Declared after run_, so it is destroyed before the emulator it talks to.
    TFiscECF ecf_{ui_, TestClock(), TestMonotonicClock()};
    std::unique_ptr<TDM1> dm_;
};

TEST_F(ConciliacaoEmuladorTest, FindsTheCouponNotStoredAndTheSaleNotPrinted) {
    long long primeiro = Cupom(2);  // 5,00, stored
    long long segundo = Cupom(4);   // 10,00, not stored
    long long terceiro = Cupom(1);  // 2,50, stored, then cancelled
    // Cancels the coupon just closed, so it must follow the third one directly.
    Bematech(ecf_).CancelaCupom();
    Gravar(1, 1, "impresso", primeiro, 2);
    Gravar(3, 3, "cancelado", terceiro, 1);
    Gravar(4, 4, "imprimindo", -1, 3);

    TDadosZDia z = DadosDoDiaAberto(ecf_);
    EXPECT_EQ(DateToStr(z.Dia), "11/03/2024");
    // The printer's gross keeps the cancelled coupon: 5,00 + 10,00 + 2,50. The cancellation is
    // reported apart, and its counter remains the day's last.
    EXPECT_DOUBLE_EQ(z.VendaBruta, 17.50);
    EXPECT_DOUBLE_EQ(z.TotalCancelamentos, 2.50);
    EXPECT_EQ(z.NumCCF, terceiro);

    TConciliacaoDia r = ConciliarDia(dm_->ABSDatabase1.Motor(), z);
    // Only the stored coupons count: 5,00 + 2,50. Sale 4 is also worth 7,50 (3 × 2,50), so
    // counting it would give 15,00.
    EXPECT_DOUBLE_EQ(r.VendaBrutaGravada, 7.50);
    // 17,50 less 7,50 leaves exactly the coupon that was not stored. The cancelled one is on both
    // sides, so the cancellations don't differ.
    EXPECT_DOUBLE_EQ(r.DiferencaVendaBruta, 10.00);
    EXPECT_DOUBLE_EQ(r.DiferencaCancelamentos, 0);
    ASSERT_EQ(r.Diferencas.size(), 2u);
    EXPECT_EQ(r.Diferencas[0].Tipo, TTipoDiferenca::CupomNaoGravado);
    EXPECT_EQ(r.Diferencas[0].CCF, segundo);
    ASSERT_TRUE(r.Diferencas[0].Anterior && r.Diferencas[0].Seguinte);
    EXPECT_EQ(r.Diferencas[0].Anterior->CCF, primeiro);
    EXPECT_EQ(r.Diferencas[0].Seguinte->CCF, terceiro);
    EXPECT_EQ(r.Diferencas[1].Tipo, TTipoDiferenca::VendaNaoImpressa);
    EXPECT_EQ(r.Diferencas[1].Venda->Id, 4);
}

}  // namespace
}  // namespace zorv::test
