/*
 * Turns the values of an item into the texts of a sale row and keeps the totals of the sale in
 * progress. MontarItemVenda rounds and formats; Adicionar and Remover read the row's total text
 * back through ValorDoTexto, so the sale adds up exactly what its rows show.
 */
#include "sale/sale_items.h"

#include "core/number_format.h"
#include "core/rounding.h"

namespace zorv {

int DecimaisPrecoUnitario(int qtdeDecimais) {
    return qtdeDecimais == 3 || qtdeDecimais == 4 ? qtdeDecimais : 2;
}

std::string PrimeirosCaracteres(const std::string& text, size_t n) {
    size_t pos = 0;
    for (size_t count = 0; pos < text.size() && count < n; ++count) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken with its first byte,
        // so a cut never splits one: "NÃO" cut at 2 gives "NÃ", three bytes.
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(0, pos);
}

double TotalItem(double quantidade, double vlrUnitario, TRegraTotalItem regra) {
    const double bruto = quantidade * vlrUnitario;
    // The rules part at the third decimal: 1.5 x 0.75 = 1.125 gives 1.12 truncated, 1.12 by ABNT
    // and 1.13 rounded; 1.5 x 0.25 = 0.375 gives 0.37, 0.38 and 0.38.
    switch (regra) {
        case TRegraTotalItem::Truncar:
            return TruncateAfterRound9(bruto, 2);
        case TRegraTotalItem::ArredondarABNT:
            return RoundHalfEven(bruto, 2);
        case TRegraTotalItem::Arredondar:
            break;
    }
    return RoundHalfAwayFromZero(bruto, 2);
}

Money TrocoDaVenda(const TotaisVenda& totais) {
    Money troco = totais.VlrPago - totais.VlrLiquido;
    // 50.00 paid on 42.30 gives 7.70; paying less gives zero, not a negative change.
    return troco > Money() ? troco : Money();
}

ItemVenda MontarItemVenda(const std::string& codigo, const std::string& descricao,
                          const std::string& unidade, double quantidade, double vlrUnitario,
                          int decimaisPreco, const std::string& aliqProduto,
                          const std::string& aliqPadrao, TRegraTotalItem regra) {
    // Quantity and price are rounded before they are multiplied, so the total matches the figures
    // shown in the row: 10 x 1.994 with two decimals is 10 x 1.99 = 19.90, not 19.94.
    const int decimais = DecimaisPrecoUnitario(decimaisPreco);
    const double qtde = RoundHalfAwayFromZero(quantidade, 3);
    const double preco = RoundHalfAwayFromZero(vlrUnitario, decimais);
    const double total = TotalItem(qtde, preco, regra);
    const std::string mascaraPreco = "0." + std::string(decimais, '0');
    return ItemVenda{
        codigo,
        descricao,
        unidade,
        FormatFloat("0.000", qtde),
        FormatFloat(mascaraPreco, preco),
        FormatFloat("0.00", total),
        PrimeirosCaracteres(aliqProduto.empty() ? aliqPadrao : aliqProduto, 2),
    };
}

Money ValorDoTexto(const std::string& text) {
    double value = 0;
    // Text that is not a number counts as zero.
    if (!TryStrToFloat(text, value)) return Money();
    return Money::FromDouble(value);  // raises std::out_of_range beyond the money range
}

void TVendaEmCurso::Adicionar(const ItemVenda& item) {
    Money total = ValorDoTexto(item.VlrTotal);  // before the row goes in: it may raise
    itens_.push_back(item);
    Totais.TotalGeral += total;
    Totais.RecalcularLiquido();
    // A change of the rows sets the amount paid back to the net total, replacing an amount entered
    // before.
    Totais.VlrPago = Totais.VlrLiquido;
}

bool TVendaEmCurso::Remover(int linha) {
    if (itens_.empty()) return false;
    // An index outside the list, such as -1, means the last row; the empty list was already turned
    // away.
    if (linha < 0 || linha >= Quantidade()) linha = Quantidade() - 1;
    // The row's total is read before erase destroys the row.
    Totais.TotalGeral -= ValorDoTexto(itens_[linha].VlrTotal);
    Totais.RecalcularLiquido();
    Totais.VlrPago = Totais.VlrLiquido;
    itens_.erase(itens_.begin() + linha);
    return true;
}

void TVendaEmCurso::Limpar() {
    itens_.clear();
    Totais = TotaisVenda{};
}

}  // namespace zorv
