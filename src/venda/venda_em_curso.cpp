/*
 * Holds the arithmetic of a sale in progress: typed texts become money, items become rounded rows
 * of text, and the totals follow each row added or removed. Row totals are read back from their
 * formatted text, so the sum agrees with what the rows show. The closing functions store the typed
 * discount and payment first and then recompute the net value, which depends on the discount.
 */
#include "venda/venda_em_curso.h"

#include <stdexcept>

#include "core/number_format.h"
#include "core/rounding.h"

namespace zorv {

int DecimaisPrecoUnitario(int qtdeDecimais) {
    // Only 3 and 4 are kept; any other setting, 0 or 5 included, gives 2 decimals.
    return qtdeDecimais == 3 || qtdeDecimais == 4 ? qtdeDecimais : 2;
}

std::string PrimeirosCaracteres(const std::string& text, size_t n) {
    size_t pos = 0;
    for (size_t count = 0; pos < text.size() && count < n; ++count) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return text.substr(0, pos);
}

double TotalItem(double quantidade, double vlrUnitario, TRegraTotalItem regra) {
    const double bruto = quantidade * vlrUnitario;
    // The rules part on the third decimal: 0.5 x 0.25 = 0.125 gives 0.12 truncated, 0.12 half-even
    // and 0.13 half away from zero, while 0.5 x 0.75 = 0.375 gives 0.37, 0.38 and 0.38.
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
    // Paying 20.00 for 12.30 gives 7.70; paying less than the net gives zero, not a negative
    // change.
    Money troco = totais.VlrPago - totais.VlrLiquido;
    return troco > Money() ? troco : Money();
}

double ValorDigitado(const std::string& texto) {
    double value = 0;
    return TryStrToFloat(texto, value) ? value : 0;
}

void LerValoresDigitados(TotaisVenda& totais, const ValoresDigitados& digitados) {
    // Each field is read on its own, so a discount out of range does not stop the payment from
    // being stored. Text that is not a number becomes zero instead of keeping the old value.
    auto ler = [](const std::string& texto, Money& destino) {
        try {
            destino = ValorDoTexto(texto);
        } catch (const std::out_of_range&) {
            // a value beyond the range of money keeps the last one that fitted
        }
    };
    ler(digitados.Desconto, totais.Desconto);
    ler(digitados.VlrPago, totais.VlrPago);
}

const char* RecusaValorFechamento(CampoFechamento campo, const std::string& texto) {
    // Empty or unreadable text reads as zero and so is not refused here.
    if (ValorDigitado(texto) >= 0) return nullptr;
    switch (campo) {
        case CampoFechamento::Desconto:
            return kMsgDescontoNegativo;
        case CampoFechamento::VlrPago:
            return kMsgValorPagoNegativo;
        case CampoFechamento::TotalGeral:
        case CampoFechamento::VlrLiquido:
            break;
    }
    return nullptr;
}

bool SairDoFechamento(TotaisVenda& totais, CampoFechamento campo, const ValoresDigitados& digitados,
                      bool voltaAoCliente) {
    LerValoresDigitados(totais, digitados);
    switch (campo) {
        case CampoFechamento::TotalGeral:
        case CampoFechamento::Desconto:
            // Going back to the client leaves the net value as it was, though the typed values are
            // already stored.
            if (voltaAoCliente) return false;
            totais.RecalcularLiquido();
            return true;
        case CampoFechamento::VlrLiquido:
            // Leaving the net field proposes exact payment, replacing the paid value just read.
            totais.VlrPago = totais.VlrLiquido;
            return true;
        case CampoFechamento::VlrPago:
            return true;
    }
    return false;
}

bool EntrarNoFechamento(TotaisVenda& totais, CampoFechamento campo,
                        const ValoresDigitados& digitados) {
    if (campo != CampoFechamento::VlrLiquido) return false;
    LerValoresDigitados(totais, digitados);
    totais.RecalcularLiquido();
    return true;
}

ItemVenda MontarItemVenda(const std::string& codigo, const std::string& descricao,
                          const std::string& unidade, double quantidade, double vlrUnitario,
                          int decimaisPreco, const std::string& aliqProduto,
                          const std::string& aliqPadrao, TRegraTotalItem regra) {
    const int decimais = DecimaisPrecoUnitario(decimaisPreco);
    const double qtde = RoundHalfAwayFromZero(quantidade, 3);
    const double preco = RoundHalfAwayFromZero(vlrUnitario, decimais);
    // Computed from the rounded quantity and price, the same figures the row shows, not from the
    // raw input: a quantity of 0.3336 counts as 0.334.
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
    return Money::FromDouble(ValorDigitado(text));  // raises std::out_of_range beyond the range
}

void TVendaEmCurso::Adicionar(const ItemVenda& item) {
    Money total = ValorDoTexto(item.VlrTotal);  // before the row goes in: it may raise
    itens_.push_back(item);
    Totais.TotalGeral += total;
    Totais.RecalcularLiquido();
    // Each change of the rows resets the payment to the net value, discarding an amount typed
    // earlier.
    Totais.VlrPago = Totais.VlrLiquido;
}

bool TVendaEmCurso::Remover(int linha) {
    if (itens_.empty()) return false;
    // An index outside the list, such as -1 for no selection, means the last row.
    if (linha < 0 || linha >= Quantidade()) linha = Quantidade() - 1;
    // The row's total must be taken off before the erase, while the index still points at it.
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
