// A stored "ORÇAMENTO" made again for printing: its own items, totals and moment.
#include <gtest/gtest.h>

#include "dados/data_fixture.h"
#include "relatorios/semana_vendas.h"
#include "relatorios/servico_relatorios.h"
#include "ui/reimpressao_orcamento.h"

namespace zorv::test {
namespace {

// The service is built on the data module's database, and servico_ is declared after dm_ so that
// it is destroyed first.
class ReimpressaoTest : public DataTest {
  protected:
    void SetUp() override {
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
        GravarSemana(dm_->ABSDatabase1.Motor());
        servico_ = std::make_unique<TServicoRelatorios>(dm_->ABSDatabase1);
        loja_.Empresa_RazaoSocial = "MERCEARIA BOA VISTA LTDA";
    }
    std::unique_ptr<TDM1> dm_;
    std::unique_ptr<TServicoRelatorios> servico_;
    TMainSettings loja_;
};

TEST_F(ReimpressaoTest, TheReceiptKeepsItsNumberItemsAndTotals) {
    // Number 40 is clear of the week's own sales, 1 to 8. The seconds are given because the
    // receipt's number is made from the moment: 6 for the year's last digit, then 12, 08, 16, 05
    // and 09.
    GravarVenda(dm_->ABSDatabase1.Motor(), {40,
                                            {2026, 12, 8, 16, 5, 9},
                                            "BETO",
                                            "01",
                                            "DINHEIRO",
                                            "ORCAMENTO",
                                            "impresso",
                                            -1,
                                            -1,
                                            1.50,
                                            {Vezes(kAcucar, 2.5), kArroz}});
    TOrcamento o = OrcamentoGravado(*servico_, loja_, 40);
    EXPECT_EQ(o.Numero, "61208160509");
    // This must be an ASSERT, since the indexes below would read past the end of a shorter
    // receipt.
    ASSERT_EQ(o.Linhas.size(), 24u);
    EXPECT_EQ(o.Linhas[0], "       MERCEARIA BOA VISTA LTDA");
    EXPECT_EQ(o.Linhas[7], "08/12/2026    16:05      Nr. 61208160509");
    EXPECT_EQ(o.Linhas[13], "004           AÇÚCAR 1KG");
    // Each item takes two lines, in the order stored. The fractional quantity shows three
    // decimals: 2,500 x 4,20 = 10,50, which with 25,00 of rice makes 35,50, and 34,00 after the
    // discount.
    EXPECT_EQ(o.Linhas[14], "      2,500  x      4,20  =        10,50");
    EXPECT_EQ(o.Linhas[15], "001           ARROZ 5KG");
    EXPECT_EQ(o.Linhas[17], "TOTAL GERAL:                       35,50");
    EXPECT_EQ(o.Linhas[18], "DESCONTO:                           1,50");
    EXPECT_EQ(o.Linhas[19], "VALOR LIQUIDO:                     34,00");
}

TEST_F(ReimpressaoTest, AnUnknownSaleIsSaid) {
    try {
        // No stored sale has this number, so the call must throw, and the message must name the
        // number asked for.
        OrcamentoGravado(*servico_, loja_, 999);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Venda 999 não encontrada.");
    }
}

}  // namespace
}  // namespace zorv::test
