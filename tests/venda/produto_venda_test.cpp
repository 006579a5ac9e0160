// Adding the current item against a real products table, and reading the pending sale when
// a hand-over table is missing.
#include "venda/produto_venda.h"

#include "dados/data_fixture.h"
#include "venda/venda_pendente.h"

namespace zorv::test {
namespace {

class SaleEntryTest : public DataTest {
  protected:
    // Opens the table on first use, so a test can add products without preparing it.
    void AddProduct(const std::string& codigo, double vista, double prazo) {
        TTable& pr = dm_->TbProdutos;
        if (!pr.Active()) pr.Open();
        pr.Append();
        pr.FieldByName("CODIGO1").SetAsString(codigo);
        pr.FieldByName("NOME").SetAsString("PRODUTO " + codigo);
        pr.FieldByName("PRCO_VSTA").SetAsFloat(vista);
        pr.FieldByName("PRCO_PRZO").SetAsFloat(prazo);
        pr.Post();
    }
    double Stored(const std::string& codigo, const char* field) {
        // Closing and reopening makes the check read what the table holds, not a value left in the
        // current record.
        dm_->TbProdutos.Close();
        dm_->TbProdutos.Open();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a double.
        EXPECT_TRUE(dm_->TbProdutos.Locate("CODIGO1", codigo));
        return dm_->TbProdutos.FieldByName(field).AsFloat();
    }
    // The price is the one typed at the till, so it may differ from the product's own; that
    // difference is what brings up the question about updating it.
    ItemAtual Item(const std::string& codigo, double qtde, double preco) {
        ItemAtual item;
        item.Codigo = codigo;
        item.Unidade = "UN";
        item.Quantidade = qtde;
        item.VlrUnitario = preco;
        item.Descricao = "PRODUTO " + codigo;
        return item;
    }

    std::unique_ptr<TDM1> dm_ = NewDM1();
    TVendaEmCurso venda_;
};

TEST_F(SaleEntryTest, CodeMatchesExactlyAndCaseSensitively) {
    AddProduct("abc", 1, 1);
    EXPECT_TRUE(BuscarProduto(*dm_, "abc"));
    EXPECT_FALSE(BuscarProduto(*dm_, "ABC"));
    EXPECT_FALSE(BuscarProduto(*dm_, "ab"));
    EXPECT_FALSE(BuscarProduto(*dm_, ""));
}

TEST_F(SaleEntryTest, RefusalsAddNothingAndStoreNothing) {
    AddProduct("1", 10, 11);
    // Code "2" was never added, so the lookup fails before the price matters.
    EXPECT_FALSE(AdicionarItemAtual(*dm_, ui_, Item("2", 1, 10), {}, venda_));
    EXPECT_EQ(ui_.LastMessage(), "Produto não cadastrado.");
    EXPECT_FALSE(AdicionarItemAtual(*dm_, ui_, Item("1", 1, 0), {}, venda_));
    EXPECT_EQ(ui_.LastMessage(), "Valor unitário não informado.");
    // One message for each refusal, and no question about storing the price of zero.
    EXPECT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(venda_.Quantidade(), 0);
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_VSTA"), 10);
}

TEST_F(SaleEntryTest, PriceTypedForOneSaleIsStoredOnlyWhenTheOperatorConfirms) {
    AddProduct("1", 10, 11);
    // The first member chooses the price that is compared and updated: true for PRCO_VSTA, false
    // for PRCO_PRZO.
    ParametrosItem vista{true, 2, "II"};
    ParametrosItem prazo{false, 2, "II"};
    // No answer is queued, so the question counts as closed and takes its default, No. The item is
    // still added.
    ASSERT_TRUE(AdicionarItemAtual(*dm_, ui_, Item("1", 1, 9.9), vista, venda_));  // closed: No
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Atualizar o preço do produto no cadastro?");
    EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui_.messages[0].defaultButton, MsgAnswer::No);
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_VSTA"), 10);
    EXPECT_EQ(venda_.Itens().back().VlrUnitario, "9,90");  // the sale keeps the price typed

    ASSERT_TRUE(
        AdicionarItemAtual(*dm_, ui_, Item("1", 1, 10), vista, venda_));  // same: no question
    EXPECT_EQ(ui_.messages.size(), 1u);

    ui_.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    // Clears the two items already sold, so the total at the end covers only the next two.
    venda_.Limpar();
    ASSERT_TRUE(AdicionarItemAtual(*dm_, ui_, Item("1", 1, 12.5), vista, venda_));
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_VSTA"), 12.5);
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_PRZO"), 11);
    ASSERT_TRUE(AdicionarItemAtual(*dm_, ui_, Item("1", 1, 13), prazo, venda_));
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_VSTA"), 12.5);
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_PRZO"), 13);
    // 12.50 + 13.00 = 25.50, held as 255000: Money counts ten thousand units to the real.
    EXPECT_EQ(venda_.Totais.TotalGeral, Money::FromUnits(255000));
}

// Beyond what the printer takes the screen's totals would overflow too: refused at the field,
// before anything changes. With a fiscal printer nothing at or below zero passes either.
TEST_F(SaleEntryTest, QuantityAndPriceOutsideThePrintersLimitsAreRefused) {
    struct Caso {
        double qtd, preco;
        bool fiscal;
        const char* mensagem;
        CampoItem campo;
    };
    // In the second case both values are too large and the quantity is the one reported, so it is
    // checked first. The first case shows that its upper limit holds without a fiscal printer too.
    const Caso casos[] = {
        {99999999999, 1, false, kMsgQuantidadeGrande, CampoItem::Quantidade},
        {1e9, 1e9, true, kMsgQuantidadeGrande, CampoItem::Quantidade},
        {1, 1234567.89, true, kMsgValorUnitarioGrande, CampoItem::VlrUnitario},
        {0, 1, true, kMsgQuantidadeNaoPositiva, CampoItem::Quantidade},
        {-1, 1, true, kMsgQuantidadeNaoPositiva, CampoItem::Quantidade},
        {1, -2.5, true, kMsgValorUnitarioNegativo, CampoItem::VlrUnitario},
    };
    AddProduct("1", 10, 11);
    for (const Caso& caso : casos) {
        ParametrosItem parametros{true, 2, "II"};
        parametros.ImpressoraFiscal = caso.fiscal;
        // Reset for each case, so a field named by the previous refusal cannot satisfy the check.
        CampoItem campo = CampoItem::Nenhum;
        EXPECT_FALSE(AdicionarItemAtual(*dm_, ui_, Item("1", caso.qtd, caso.preco), parametros,
                                        venda_, &campo));
        EXPECT_EQ(ui_.LastMessage(), caso.mensagem);
        EXPECT_EQ(campo, caso.campo);
    }
    EXPECT_EQ(venda_.Quantidade(), 0);
    EXPECT_DOUBLE_EQ(Stored("1", "PRCO_VSTA"), 10);

    // The limits themselves are accepted: only values beyond them are refused.
    ParametrosItem maximos{true, 2, "II"};
    maximos.ImpressoraFiscal = true;
    EXPECT_TRUE(AdicionarItemAtual(*dm_, ui_, Item("1", kQuantidadeMaxima, kValorUnitarioMaximo),
                                   maximos, venda_));
}

TEST_F(SaleEntryTest, MissingHandOverTableIsTheEnginesError) {
    dm_->AbrirProdutosEClientes();
    // Dropped through the raw SQLite handle after the products and clients are open, so the
    // reading fails at ECF2 and not earlier.
    ASSERT_EQ(
        sqlite3_exec(dm_->ABSDatabase1.Handle(), "DROP TABLE ECF2", nullptr, nullptr, nullptr),
        SQLITE_OK);
    try {
        LerVendaPendente(*dm_, ui_);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ECF2"), std::string::npos) << e.what();
    }
    // The hourglass must be taken down even when the reading ends in an exception, or the screen
    // would go on looking busy.
    EXPECT_FALSE(ui_.hourglass);
}

}  // namespace
}  // namespace zorv::test
