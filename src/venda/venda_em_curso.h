// The sale in progress as the sale screen holds it: the seven parallel item lists (one row per
// item, always in step) and the four closing values, summed in units of 1/10000, with the
// rules the screen runs as the operator leaves or enters a closing field.
#pragma once

#include <string>
#include <vector>

#include "core/money.h"

namespace zorv {

// One row of the seven lists, as the texts shown in them.
struct ItemVenda {
    std::string Codigo;
    std::string Descricao;
    std::string Unidade;
    std::string Quantidade;   // "0.000"
    std::string VlrUnitario;  // 2, 3 or 4 decimals
    std::string VlrTotal;     // "0.00"
    std::string Aliquota;     // two-character aliquot index

    bool operator==(const ItemVenda&) const = default;
};

// "TOTAL GERAL", "DESCONTO", "VLR LIQUIDO" and "VLR PAGO À VISTA".
struct TotaisVenda {
    Money TotalGeral, Desconto, VlrLiquido, VlrPago;

    // "VLR LIQUIDO" := "TOTAL GERAL" - "DESCONTO".
    void RecalcularLiquido() { VlrLiquido = TotalGeral - Desconto; }
};

// How an item's total is made from quantity and unit price. The screen follows the fiscal
// printer's rule, so the screen, the coupon and the change always agree.
enum class TRegraTotalItem {
    Arredondar,      // rounded half away from zero (the receipt without a fiscal printer)
    Truncar,         // cut after the cents
    ArredondarABNT,  // rounded half to even
};

// The total of quantity x unit price in cents by `regra`.
double TotalItem(double quantidade, double vlrUnitario, TRegraTotalItem regra);

// Builds the row of an item from its values: quantity with three decimals, unit price with
// `decimaisPreco` (4, 3, else 2), total = quantity x unit price made cents by `regra`. The
// aliquot is the first two characters of the product's, or of `aliqPadrao` when the product
// has none.
ItemVenda MontarItemVenda(const std::string& codigo, const std::string& descricao,
                          const std::string& unidade, double quantidade, double vlrUnitario,
                          int decimaisPreco, const std::string& aliqProduto,
                          const std::string& aliqPadrao,
                          TRegraTotalItem regra = TRegraTotalItem::Arredondar);

// The change to give back: amount paid less the net total, never below zero.
Money TrocoDaVenda(const TotaisVenda& totais);

constexpr char kMsgDescontoNegativo[] = "O valor do desconto não pode ser negativo.";
constexpr char kMsgValorPagoNegativo[] = "O valor pago não pode ser negativo.";

// The four closing fields of the sale screen.
enum class CampoFechamento { TotalGeral, Desconto, VlrLiquido, VlrPago };

// The discount and the amount paid as the operator typed them.
struct ValoresDigitados {
    std::string Desconto, VlrPago;
};

// The value of a number field as typed; what is no number counts as 0.
double ValorDigitado(const std::string& texto);

// Takes the typed discount and amount paid into `totais`; a value beyond the range of money
// keeps the last one that fitted.
void LerValoresDigitados(TotaisVenda& totais, const ValoresDigitados& digitados);

// The message that refuses a negative discount or amount paid as the operator leaves its
// field (a negative discount would reach the printer as a surcharge); null when the value
// is taken.
const char* RecusaValorFechamento(CampoFechamento campo, const std::string& texto);

// Leaving a closing field: the typed values are read; leaving "TOTAL GERAL" or "DESCONTO"
// recalculates "VLR LIQUIDO", unless the operator goes back to the client; leaving
// "VLR LIQUIDO" makes "VLR PAGO À VISTA" the net value. True when the totals are to be
// shown again.
bool SairDoFechamento(TotaisVenda& totais, CampoFechamento campo, const ValoresDigitados& digitados,
                      bool voltaAoCliente);

// Entering a closing field: entering "VLR LIQUIDO" reads the typed values and recalculates
// it. True when the totals are to be shown again.
bool EntrarNoFechamento(TotaisVenda& totais, CampoFechamento campo,
                        const ValoresDigitados& digitados);

// Unit price decimals of a setting value: 3 and 4 as given, anything else 2.
int DecimaisPrecoUnitario(int qtdeDecimais);

// The first `n` characters (not bytes) of a UTF-8 text.
std::string PrimeirosCaracteres(const std::string& text, size_t n);

class TVendaEmCurso {
  public:
    const std::vector<ItemVenda>& Itens() const { return itens_; }
    int Quantidade() const { return static_cast<int>(itens_.size()); }

    TotaisVenda Totais;

    // Appends a row; "TOTAL GERAL" grows by its total, "VLR LIQUIDO" follows and
    // "VLR PAGO À VISTA" takes the new net value.
    void Adicionar(const ItemVenda& item);

    // Removes row `linha`, or the last row when `linha` names none; totals as above.
    // False when there are no rows.
    bool Remover(int linha);

    // Appends a row as given, without touching the totals (a sale prepared elsewhere).
    void AdicionarSemTotalizar(const ItemVenda& item) { itens_.push_back(item); }

    // Empty lists and zero totals.
    void Limpar();

  private:
    std::vector<ItemVenda> itens_;
};

// The money value of a row's total text ("1,00", "1.234,50"); 0 for a text that is no number.
// Raises std::out_of_range (with a Portuguese message) beyond the range of money.
Money ValorDoTexto(const std::string& text);

}  // namespace zorv
