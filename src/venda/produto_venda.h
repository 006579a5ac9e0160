// The rules of the sale screen that reach the tables: product and client lookups, and the
// adding of the current item (refusals, the stored price kept in step, rounding, the row).
// The window calls them with what its fields hold and draws the result.
#pragma once

#include <optional>
#include <string>

#include "venda/venda_em_curso.h"

namespace zorv {

class TDM1;
class UIServices;

constexpr char kMsgProdutoNaoEncontrado[] = "Produto não encontrado.";
constexpr char kMsgProdutoNaoCadastrado[] = "Produto não cadastrado.";
constexpr char kMsgValorUnitarioNaoInformado[] = "Valor unitário não informado.";
constexpr char kMsgAtualizarPrecoCadastro[] = "Atualizar o preço do produto no cadastro?";
constexpr char kMsgQuantidadeNaoPositiva[] = "A quantidade deve ser maior que zero.";
constexpr char kMsgQuantidadeGrande[] = "A quantidade não pode passar de 9.999,000.";
constexpr char kMsgValorUnitarioNegativo[] = "O valor unitário deve ser maior que zero.";
constexpr char kMsgValorUnitarioGrande[] = "O valor unitário não pode passar de 999.999,99.";

// The largest quantity and unit price the fiscal printer takes (and the screen's totals hold).
constexpr double kQuantidadeMaxima = 9999;
constexpr double kValorUnitarioMaximo = 999999.99;

struct ProdutoVenda {
    std::string Nome, Unidade, AliqECF;
    double PrcoVista = 0, PrcoPrazo = 0;
};

// Opens PR when closed; the first product whose CODIGO1 equals `codigo` exactly, which
// becomes PR's current row.
// A server that does not answer, with the till's journal open, gives the product of the
// journal's copy (the products seen this session, then the copy made at start) instead.
std::optional<ProdutoVenda> BuscarProduto(TDM1& dm, const std::string& codigo);

// Opens CL when closed; the NOME of the client whose CNPJ_CPF equals `cpfCnpj` exactly.
std::optional<std::string> BuscarNomeCliente(TDM1& dm, const std::string& cpfCnpj);

// What the entry fields hold when Enter is pressed in the unit price field.
struct ItemAtual {
    std::string Codigo, Unidade;
    double Quantidade = 1, VlrUnitario = 0;
    std::string Descricao, Aliquota;  // kept from the last lookup
};

struct ParametrosItem {
    bool AVista = true;     // which stored price follows the price typed
    int DecimaisPreco = 2;  // Empresa_QtdeDecimais
    std::string AliqPadrECF;
    bool ImpressoraFiscal = false;  // the printer refuses a quantity or price of zero or less
    TRegraTotalItem RegraTotal = TRegraTotalItem::Arredondar;
};

// The field whose value was refused.
enum class CampoItem { Nenhum, Quantidade, VlrUnitario };

// Adds the current item to `venda`: an unknown code shows "Produto não cadastrado.", a zero
// unit price "Valor unitário não informado." (both information boxes) and nothing is added;
// so does a quantity or unit price beyond what the printer takes (or, with a fiscal printer,
// not above zero), with its message and `recusado` naming the field. Otherwise the row is
// appended with the totals updated; a unit price that differs from the product's cash or
// term price is stored in its place only when the operator answers Yes to "Atualizar o preço
// do produto no cadastro?" (default No). The boxes go through `ui`. Returns the row added.
// Engine errors are raised.
std::optional<ItemVenda> AdicionarItemAtual(TDM1& dm, UIServices& ui, const ItemAtual& item,
                                            const ParametrosItem& parametros, TVendaEmCurso& venda,
                                            CampoItem* recusado = nullptr);

}  // namespace zorv
