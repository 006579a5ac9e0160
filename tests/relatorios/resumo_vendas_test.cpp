// The file's running sums follow every write to the sales and their items: after sales are
// added, cancelled, changed and deleted, the report read from them is the report of sums
// built again from the rows.
#include <gtest/gtest.h>

#include "dados/data_fixture.h"
#include "relatorios/relatorio_vendas.h"
#include "relatorios/resumo_vendas.h"
#include "relatorios/semana_vendas.h"

namespace zorv::test {
namespace {

// Semana() does more than read: its first call outside a transaction builds the sums, so where a
// test first calls it matters.
class ResumoVendasTest : public DataTest {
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

// The lists are compared with plain equality on doubles, so running sums have to give the very
// same values as rebuilt ones, in the same order.
void EsperarIguais(const TRelatorioVendas& a, const TRelatorioVendas& b) {
    EXPECT_EQ(a.Totais.Vendas, b.Totais.Vendas);
    EXPECT_EQ(a.Totais.Itens, b.Totais.Itens);
    EXPECT_DOUBLE_EQ(a.Totais.TotalBruto, b.Totais.TotalBruto);
    EXPECT_DOUBLE_EQ(a.Totais.Descontos, b.Totais.Descontos);
    EXPECT_DOUBLE_EQ(a.Totais.TotalLiquido, b.Totais.TotalLiquido);
    EXPECT_EQ(a.Totais.Canceladas, b.Totais.Canceladas);
    auto chaves = [](const std::vector<TLinhaAgrupada>& linhas) {
        std::vector<std::tuple<std::string, long long, double>> t;
        for (const auto& l : linhas) t.emplace_back(l.Chave, l.Vendas, l.Total);
        return t;
    };
    EXPECT_EQ(chaves(a.PorHora), chaves(b.PorHora));
    EXPECT_EQ(chaves(a.PorDia), chaves(b.PorDia));
    EXPECT_EQ(chaves(a.PorFormaPagamento), chaves(b.PorFormaPagamento));
    EXPECT_EQ(chaves(a.PorOperador), chaves(b.PorOperador));
    auto produtos = [](const std::vector<TLinhaProduto>& linhas) {
        std::vector<std::tuple<std::string, double, double>> t;
        for (const auto& l : linhas) t.emplace_back(l.Codigo, l.Quantidade, l.Total);
        return t;
    };
    EXPECT_EQ(produtos(a.ProdutosPorValor), produtos(b.ProdutosPorValor));
    EXPECT_EQ(produtos(a.ProdutosPorQuantidade), produtos(b.ProdutosPorQuantidade));
}

TEST_F(ResumoVendasTest, SumsFollowEveryWriteAndMatchSumsBuiltAgain) {
    // The sums have to exist before the writes below, otherwise the final comparison would say
    // nothing about the triggers.
    EXPECT_EQ(Semana().Totais.Vendas, 7);  // builds the sums from the rows
    ASSERT_TRUE(GarantirResumoVendas(Motor()));

    // The sale goes in as "imprimindo" without coupon numbers and the first UPDATE completes it,
    // so an insert and a change of state both reach the sums. Its net is 15,90 + 25,50 - 0,40 =
    // 41,00.
    GravarVenda(Motor(), {50,
                          {2026, 12, 13, 18, 10},
                          "CARLA",
                          "02",
                          "CHEQUE",
                          "CUPOM",
                          "imprimindo",
                          -1,
                          -1,
                          0.40,
                          {kCafe, Vezes(kFeijao, 3)}});
    Motor().Executar("UPDATE VC SET SITUACAO = 'impresso', COO = 30, CCF = 20 WHERE ID = 50");
    Motor().Executar("UPDATE VC SET SITUACAO = 'cancelado' WHERE ID = 6");
    // Moves 58,50 from one payment form to another while the week's total stays as it is.
    Motor().Executar("UPDATE VC SET FORMA_PAGTO = '03', FORMA_PAGTO_NOME = 'CARTAO' WHERE ID = 1");
    // Changes only the item, to 5 x 8,50 = 42,50. The sale's own row keeps its 17,00, so this
    // write tests the product sums apart from the sale sums.
    Motor().Executar("UPDATE VD SET QTDE = 5, PRCO_TOTL = 42.5 WHERE VC_ID = 4");
    // The items go before their sale, so none is left pointing to a sale that is gone.
    Motor().Executar("DELETE FROM VD WHERE VC_ID = 7; DELETE FROM VC WHERE ID = 7");
    TRelatorioVendas seguidas = Semana();
    EXPECT_EQ(seguidas.Totais.Vendas, 6);  // + 50, − 6 cancelled, − 7 deleted
    EXPECT_EQ(seguidas.Totais.Canceladas, 2);

    // With the triggers and both tables gone, the next report cannot use the old sums and has to
    // start from the rows as they now stand.
    Motor().Executar(
        "DROP TRIGGER VC_RESUMO_I; DROP TRIGGER VC_RESUMO_D; DROP TRIGGER VC_RESUMO_UA; "
        "DROP TRIGGER VC_RESUMO_UN; DROP TRIGGER VD_RESUMO_I; DROP TRIGGER VD_RESUMO_D; "
        "DROP TRIGGER VD_RESUMO_UA; DROP TRIGGER VD_RESUMO_UN; DROP TABLE VC_RESUMO; "
        "DROP TABLE VD_RESUMO");
    EsperarIguais(seguidas, Semana());
}

TEST_F(ResumoVendasTest, NotBuiltInsideTheCallersTransaction) {
    dm_->ABSDatabase1.StartTransaction();
    // No report is read before this call, so there are no sums yet and the refusal to build them
    // inside an open transaction shows. After the rollback the same call succeeds.
    EXPECT_FALSE(GarantirResumoVendas(Motor()));
    EXPECT_EQ(Semana().Totais.Vendas, 7);  // read from the rows themselves
    dm_->ABSDatabase1.Rollback();
    EXPECT_TRUE(GarantirResumoVendas(Motor()));
}

TEST_F(ResumoVendasTest, TheCompactedCopyKeepsTheSumsAndTheirTriggers) {
    TRelatorioVendas antes = Semana();  // builds the sums
    std::string copia = home_.File("Dados/copia.abs");
    dm_->ABSDatabase1.CompactDatabase(copia);
    // The password is taken while the original is open, because the copy opens with the same one.
    std::string senha = dm_->ABSDatabase1.Password();
    dm_->ABSDatabase1.Close();
    TDatabase db;
    db.SetDatabaseFileName(copia);
    db.SetPassword(senha);
    db.ConstruirIndiceNomes = false;
    TPeriodoRelatorio semana = PeriodoDasDatas("07/12/2026", "13/12/2026");
    EsperarIguais(GerarRelatorioVendas(db.Motor(), semana), antes);
    // A write to the copy shows that its triggers came along and work: one rice at 25,00 takes 7
    // sales to 8 and 188,40 to 213,40.
    GravarVenda(db.Motor(), {60,
                             {2026, 12, 9, 11, 0},
                             "BETO",
                             "01",
                             "DINHEIRO",
                             "CUPOM",
                             "impresso",
                             40,
                             21,
                             0,
                             {kArroz}});
    TRelatorioVendas depois = GerarRelatorioVendas(db.Motor(), semana);
    EXPECT_EQ(depois.Totais.Vendas, 8);
    EXPECT_DOUBLE_EQ(depois.Totais.TotalLiquido, 213.40);
}

}  // namespace
}  // namespace zorv::test
