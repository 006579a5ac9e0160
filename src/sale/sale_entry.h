// The rules of the sale screen that reach the tables: product and client lookups, and the
// adding of the current item (refusals, the stored price kept in step, rounding, the row).
// The window calls them with what its fields hold and draws the result.
#pragma once

#include <optional>
#include <string>

#include "sale/sale_items.h"

namespace zorv {

class TDM1;

constexpr char kMsgProdutoNaoEncontrado[] = "Produto não encontrado.";
constexpr char kMsgProdutoNaoCadastrado[] = "Produto não cadastrado.";
constexpr char kMsgValorUnitarioNaoInformado[] = "Valor unitário não informado.";

struct ProdutoVenda {
    std::string Nome, Unidade, AliqECF;
    double PrcoVista = 0, PrcoPrazo = 0;
};

// Opens PR when closed; the first product whose CODIGO1 equals `codigo` exactly, which
// becomes PR's current row.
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
};

// Adds the current item to `venda`: an unknown code shows "Produto não cadastrado.", a zero
// unit price "Valor unitário não informado." (both information boxes) and nothing is added.
// Otherwise the product's cash or term price is stored as typed when it differs, and the row
// is appended with the totals updated. Returns the row added. Engine errors are raised.
std::optional<ItemVenda> AdicionarItemAtual(TDM1& dm, const ItemAtual& item,
                                            const ParametrosItem& parametros, TVendaEmCurso& venda);

}  // namespace zorv
