// The rows of the item lists and the closing values summed in units of 1/10000.
#include "venda/venda_em_curso.h"

#include <gtest/gtest.h>

#include "venda/teclas_venda.h"

namespace zorv {
namespace {

// Quantity shows three decimals, price the number asked for, and total two. Each expected text is
// typed out by hand, so a change in rounding anywhere along the way breaks a row here.
TEST(ItemVenda, RowTextsFollowTheDecimalsAndRounding) {
    struct Case {
        double qty, price;
        int decimals;
        const char *qtyText, *priceText, *totalText;
    };
    // Halves go away from zero: 2.5 x 8.49 is 21.225 and shows 21,23, and 7 x 0.125 is 0.875 and
    // shows 0,88. The double nearest 1.005 lies just below it, yet must still give 1,01, so
    // cutting or rounding the raw binary value would fail. In the last row, 9 decimals is not
    // honoured and the price falls back to two. No text carries a thousands separator.
    const Case cases[] = {
        {0.333, 3, 2, "0,333", "3,00", "1,00"},
        {1, 21.9, 2, "1,000", "21,90", "21,90"},
        {2.5, 8.49, 2, "2,500", "8,49", "21,23"},
        {7, 0.125, 3, "7,000", "0,125", "0,88"},
        {3, 0.3333, 4, "3,000", "0,3333", "1,00"},
        {1, 0.3333, 2, "1,000", "0,33", "0,33"},  // the price is rounded before the total
        {1, 1.005, 2, "1,000", "1,01", "1,01"},
        {0.0005, 10, 2, "0,001", "10,00", "0,01"},
        {0, 5, 2, "0,000", "5,00", "0,00"},
        {2, -2.5, 2, "2,000", "-2,50", "-5,00"},
        {1000, 1234.5, 9, "1000,000", "1234,50", "1234500,00"},
    };
    for (const Case& c : cases) {
        ItemVenda row = MontarItemVenda("C", "D", "U", c.qty, c.price, c.decimals, "01", "II");
        EXPECT_EQ(row.Quantidade, c.qtyText) << c.qty << " x " << c.price;
        EXPECT_EQ(row.VlrUnitario, c.priceText) << c.qty << " x " << c.price;
        EXPECT_EQ(row.VlrTotal, c.totalText) << c.qty << " x " << c.price;
    }
}

// A product text shorter than two characters is used whole, so "1" stays "1"; just an empty one
// gives way to the default, and two empty texts give an empty rate. "ÁB" guards the count: in
// UTF-8 it takes three bytes, so a cut after two bytes would lose the B.
TEST(ItemVenda, AliquotIsTheFirstTwoCharactersOfTheProductsOrTheDefault) {
    struct Case {
        const char *product, *fallback, *expected;
    };
    for (Case c : {Case{"03 - Alíquota: 18,00", "II", "03"}, Case{"", "II", "II"},
                   Case{"", "FF- Substituição", "FF"}, Case{"", "", ""}, Case{"1", "II", "1"},
                   Case{"ÁB", "II", "ÁB"}}) {
        EXPECT_EQ(MontarItemVenda("C", "D", "U", 1, 1, 2, c.product, c.fallback).Aliquota,
                  c.expected)
            << c.product << "|" << c.fallback;
    }
}

// Quantity is 1, so the same text serves as unit price and as total; the sale tests vary nothing
// but the amount.
ItemVenda Row(const std::string& total) {
    return ItemVenda{"1", "X", "UN", "1,000", total, total, "II"};
}

TEST(VendaEmCurso, TotalsAreExactSumsAndFollowAddsAndRemovals) {
    TVendaEmCurso venda;
    // Ten times 0.1 added up in doubles falls just short of 1, so this sum shows that the total is
    // kept in whole units: 10 x 1000 = 10000.
    for (int i = 0; i < 10; ++i) venda.Adicionar(Row("0,10"));
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(10000));
    // Setting the discount by hand recalculates nothing; the next add takes it into account. The
    // row of 1.234,56 brings the total to 10000 + 12345600 = 12355600, and the net to that less
    // 2500, 12353100.
    venda.Totais.Desconto = Money::FromUnits(2500);
    venda.Adicionar(Row("1.234,56"));
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(12355600));
    EXPECT_EQ(venda.Totais.VlrLiquido, Money::FromUnits(12353100));
    EXPECT_EQ(venda.Totais.VlrPago, venda.Totais.VlrLiquido);

    // An amount paid that differs from the net, to prove that a removal sets it back to the net.
    // Index 10 is the eleventh row, the one of 1.234,56, which leaves 10000 - 2500 = 7500.
    venda.Totais.VlrPago = Money::FromUnits(5);
    EXPECT_TRUE(venda.Remover(10));
    EXPECT_EQ(venda.Quantidade(), 10);
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(10000));
    EXPECT_EQ(venda.Totais.VlrLiquido, Money::FromUnits(7500));
    EXPECT_EQ(venda.Totais.VlrPago, Money::FromUnits(7500));
}

TEST(VendaEmCurso, RemovalOfANamedRowOrTheLast) {
    TVendaEmCurso venda;
    for (const char* total : {"1,00", "2,00", "3,00", "4,00", "5,00"}) venda.Adicionar(Row(total));
    // Indexes start at zero, so 2 takes out the row of 3,00 and 1 + 2 + 4 + 5 = 12,00 remains.
    ASSERT_TRUE(venda.Remover(2));
    std::vector<std::string> left;
    for (const ItemVenda& item : venda.Itens()) left.push_back(item.VlrTotal);
    EXPECT_EQ(left, (std::vector<std::string>{"1,00", "2,00", "4,00", "5,00"}));
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(120000));
    // An index outside the list, below or above, removes the last row: first 5,00 goes, then 4,00,
    // and 2,00 is left at the end. With no rows at all the removal answers false.
    ASSERT_TRUE(venda.Remover(-1));
    ASSERT_TRUE(venda.Remover(99));
    EXPECT_EQ(venda.Itens().back().VlrTotal, "2,00");
    venda.Limpar();
    EXPECT_FALSE(venda.Remover(-1));
    EXPECT_EQ(venda.Totais.TotalGeral, Money());
}

TEST(VendaEmCurso, ATotalBeyondTheRangeOfMoneyChangesNothing) {
    TVendaEmCurso venda;
    venda.Adicionar(Row("1,00"));
    // The text reads as a number but does not fit Money. The throw must come before the row is
    // kept, or the list and its total would disagree; hence the checks on both afterwards.
    EXPECT_THROW(venda.Adicionar(Row("1e300")), std::out_of_range);
    EXPECT_EQ(venda.Quantidade(), 1);
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(10000));
}

Money Reais(double value) {
    return Money::FromDouble(value);
}

// A sale of 10,00 with 1,00 off and 9,00 paid, as the screen holds it before a focus move.
TotaisVenda Fechamento() {
    return TotaisVenda{Reais(10), Reais(1), Reais(9), Reais(9)};
}

TEST(Fechamento, LeavingAFieldReadsTheTypedValuesAndRecalculatesByItsRow) {
    using C = CampoFechamento;
    // Two rules meet in this table. Leaving the discount or the gross total redoes the net, 10 -
    // 2.5 = 7.5, unless focus returns to the client. Leaving the net overwrites the typed 20,00
    // with the net of 9, which is itself not redone although the discount is now 2.5. The typed
    // discount is read in every row.
    struct Case {
        C campo;
        bool voltaAoCliente, mostra;
        double desconto, liquido, pago;
    };
    // Typed: 2,50 off and 20,00 paid.
    for (Case c : {
             Case{C::Desconto, false, true, 2.5, 7.5, 20},
             Case{C::TotalGeral, false, true, 2.5, 7.5, 20},
             Case{C::Desconto, true, false, 2.5, 9, 20},  // back to the client: read, not redone
             Case{C::TotalGeral, true, false, 2.5, 9, 20},
             Case{C::VlrLiquido, false, true, 2.5, 9, 9},  // paid becomes the net as shown
             Case{C::VlrLiquido, true, true, 2.5, 9, 9},
             Case{C::VlrPago, false, true, 2.5, 9, 20},
         }) {
        TotaisVenda totais = Fechamento();
        // The result is false just for the two rows that go back to the client without a
        // recalculation.
        EXPECT_EQ(SairDoFechamento(totais, c.campo, {"2,50", "20,00"}, c.voltaAoCliente), c.mostra)
            << static_cast<int>(c.campo) << c.voltaAoCliente;
        EXPECT_EQ(totais.TotalGeral, Reais(10));
        EXPECT_EQ(totais.Desconto, Reais(c.desconto)) << static_cast<int>(c.campo);
        EXPECT_EQ(totais.VlrLiquido, Reais(c.liquido)) << static_cast<int>(c.campo);
        EXPECT_EQ(totais.VlrPago, Reais(c.pago)) << static_cast<int>(c.campo);
    }
}

TEST(Fechamento, EnteringOnlyTheNetValueRecalculatesIt) {
    // On these three fields the typed 3,00 and 1,00 must not be read at all, so the sale keeps its
    // 1,00 and 9,00.
    for (CampoFechamento campo :
         {CampoFechamento::TotalGeral, CampoFechamento::Desconto, CampoFechamento::VlrPago}) {
        TotaisVenda totais = Fechamento();
        EXPECT_FALSE(EntrarNoFechamento(totais, campo, {"3,00", "1,00"}));
        EXPECT_EQ(totais.Desconto, Reais(1));
        EXPECT_EQ(totais.VlrPago, Reais(9));
    }
    TotaisVenda totais = Fechamento();
    // Here the typed values are read first and the net follows from them: 10 - 3 = 7. The amount
    // paid stays as typed, 1,00, and is not raised to the net.
    EXPECT_TRUE(EntrarNoFechamento(totais, CampoFechamento::VlrLiquido, {"3,00", "1,00"}));
    EXPECT_EQ(totais.Desconto, Reais(3));
    EXPECT_EQ(totais.VlrLiquido, Reais(7));
    EXPECT_EQ(totais.VlrPago, Reais(1));
}

TEST(Fechamento, TypedTextThatIsNoNumberCountsAsZeroAndAValueTooLargeKeepsTheLast) {
    TotaisVenda totais = Fechamento();
    LerValoresDigitados(totais, {"abc", ""});
    EXPECT_EQ(totais.Desconto, Money());
    EXPECT_EQ(totais.VlrPago, Money());
    totais = Fechamento();
    // The two fields are read independently: the discount is out of range and keeps its 1,00,
    // while the amount paid still becomes 5,00.
    LerValoresDigitados(totais, {"1e300", "5,00"});
    EXPECT_EQ(totais.Desconto, Reais(1));
    EXPECT_EQ(totais.VlrPago, Reais(5));
}

TEST(Fechamento, OnlyANegativeDiscountOrAmountPaidIsRefused) {
    using C = CampoFechamento;
    struct Case {
        C campo;
        const char* texto;
        const char* recusa;
    };
    // A null refusal means the value is accepted. A lone "-" passes because it is no number and
    // counts as zero, and the totals may be negative since they are not checked for sign.
    for (Case c :
         {Case{C::Desconto, "-0,01", kMsgDescontoNegativo},
          Case{C::VlrPago, "-5", kMsgValorPagoNegativo}, Case{C::Desconto, "0,00", nullptr},
          Case{C::VlrPago, "12,50", nullptr}, Case{C::Desconto, "-", nullptr},
          Case{C::TotalGeral, "-3,00", nullptr}, Case{C::VlrLiquido, "-3,00", nullptr}}) {
        const char* recusa = RecusaValorFechamento(c.campo, c.texto);
        // Null is turned into an empty text on both sides, since building a std::string from a
        // null pointer is undefined; the comparison is then by content, not by address.
        EXPECT_EQ(std::string(recusa ? recusa : ""), c.recusa ? c.recusa : "") << c.texto;
    }
}

TEST(TeclasVenda, EachKeyActsOnlyWhereItsRowSays) {
    using A = std::vector<AcaoTecla>;
    // Controls are listed by hand, so a new one is not covered until it is added here.
    const ControleVenda all[] = {ControleVenda::CPFCNPJ,       ControleVenda::TipoPreco,
                                 ControleVenda::Codigo,        ControleVenda::Unidade,
                                 ControleVenda::Quantidade,    ControleVenda::VlrUnitario,
                                 ControleVenda::Lista,         ControleVenda::BotaoImprimir,
                                 ControleVenda::BotaoCancelar, ControleVenda::Janela};
    for (ControleVenda c : all) {
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F10, c), A{AcaoTecla::FecharJanela});
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F6, c), A{AcaoTecla::AbrirGaveta});
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F7, c), A{AcaoTecla::ExcluirItem});
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F8, c), A{AcaoTecla::CancelarCupom});
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F4, c), A{AcaoTecla::Configurar});
        // The keys tied to one control are checked by the number of actions alone: one on their
        // own control, none on the others.
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F3, c).size(), c == ControleVenda::Codigo ? 1u : 0u);
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F2, c).size(), c == ControleVenda::CPFCNPJ ? 1u : 0u);
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::Enter, c).size(),
                  c == ControleVenda::VlrUnitario ? 1u : 0u);
        EXPECT_TRUE(AcoesDaTecla(TeclaVenda::Outra, c).empty());
    }
}

}  // namespace
}  // namespace zorv
