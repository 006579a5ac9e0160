// The pending sale put on the screen's sale exactly as the hand-over tables hold it.
#include "venda/venda_pendente.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorv {
namespace {

TEST(VendaPendente, RowsAndValuesGoInAsStoredWithoutRecalculation) {
    VendaPendente pendente;
    // Stored values that do not add up stay as they are.
    pendente.TotalGeral = 12.345;
    pendente.Desconto = 1;
    pendente.VlrLiquido = 100;
    pendente.VlrPago = 0.00005;
    pendente.Itens = {ItemVenda{"1", "ARROZ", "PC", "2,000", "5,00", "99,99", "01"},
                      ItemVenda{"2", "FEIJÃO", "UN", "1", "x", "", ""}};
    TVendaEmCurso venda;
    venda.AdicionarSemTotalizar(ItemVenda{"0", "JÁ NA TELA", "UN", "1,000", "1,00", "1,00", "II"});

    ColocarVendaPendente(pendente, venda);
    ASSERT_EQ(venda.Quantidade(), 3);
    EXPECT_EQ(venda.Itens()[1], pendente.Itens[0]);
    EXPECT_EQ(venda.Itens()[2], pendente.Itens[1]);
    EXPECT_EQ(venda.Totais.TotalGeral, Money::FromUnits(123450));
    EXPECT_EQ(venda.Totais.Desconto, Money::FromUnits(10000));
    EXPECT_EQ(venda.Totais.VlrLiquido, Money::FromUnits(1000000));
    EXPECT_EQ(venda.Totais.VlrPago, Money::FromUnits(1));  // rounded half away from zero
}

TEST(VendaPendente, AValueBeyondTheRangeOfMoneyLeavesTheSaleAsItWas) {
    VendaPendente pendente;
    pendente.TotalGeral = 10;
    pendente.VlrPago = 1e300;
    pendente.Itens = {ItemVenda{"1", "ARROZ", "PC", "1,000", "10,00", "10,00", "01"}};
    TVendaEmCurso venda;
    EXPECT_THROW(ColocarVendaPendente(pendente, venda), std::out_of_range);
    EXPECT_EQ(venda.Quantidade(), 0);
    EXPECT_EQ(venda.Totais.TotalGeral, Money());
}

}  // namespace
}  // namespace zorv
