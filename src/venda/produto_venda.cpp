#include "venda/produto_venda.h"

#include <cmath>

#include "core/ui_services.h"
#include "dados/diario_vendas.h"
#include "dados/dm1.h"

namespace zorv {
namespace {

void Abrir(TTable& table) {
    if (!table.Active()) table.Open();
}

// A price typed for one sale applies to that sale; it becomes the product's stored price only
// when the operator says so (No is the default). PR's current row is the product. A refused
// post leaves the row as it was stored.
void ManterPrecoArmazenado(UIServices& ui, TTable& produtos, const char* campo, double preco) {
    if (produtos.FieldByName(campo).AsFloat() == preco) return;
    if (ui.MessageBox(kMsgAtualizarPrecoCadastro, MsgIcon::Confirmation, MsgButtons::YesNo, "",
                      MsgAnswer::No) != MsgAnswer::Yes)
        return;
    produtos.Edit();
    try {
        produtos.FieldByName(campo).SetAsFloat(preco);
        produtos.Post();
    } catch (...) {
        produtos.Cancel();
        throw;
    }
}

// The limits of the quantity and the unit price; the message of the first one broken.
CampoItem ForaDosLimites(UIServices& ui, const ItemAtual& item, bool impressoraFiscal) {
    struct Limite {
        CampoItem campo;
        bool recusa;
        const char* mensagem;
    };
    const Limite limites[] = {
        {CampoItem::Quantidade, impressoraFiscal && !(item.Quantidade > 0),
         kMsgQuantidadeNaoPositiva},
        {CampoItem::Quantidade, !(std::abs(item.Quantidade) <= kQuantidadeMaxima),
         kMsgQuantidadeGrande},
        {CampoItem::VlrUnitario, impressoraFiscal && !(item.VlrUnitario > 0),
         kMsgValorUnitarioNegativo},
        {CampoItem::VlrUnitario, !(std::abs(item.VlrUnitario) <= kValorUnitarioMaximo),
         kMsgValorUnitarioGrande},
    };
    for (const Limite& limite : limites) {
        if (!limite.recusa) continue;
        ui.MessageBox(limite.mensagem, MsgIcon::Error, MsgButtons::OK);
        return limite.campo;
    }
    return CampoItem::Nenhum;
}

}  // namespace

namespace {

// With the server away, the till sells what its copy of the products knows; `daCopia` says
// the product came from there (PR has no current row for it then).
std::optional<ProdutoVenda> BuscarProduto(TDM1& dm, const std::string& codigo, bool& daCopia) {
    TDiarioVendas* diario = dm.DiarioVendas.get();
    TTable& pr = dm.TbProdutos;
    daCopia = false;
    try {
        Abrir(pr);
        if (!pr.Locate("CODIGO1", codigo)) {
            if (diario) diario->UsandoCopiaProdutos = false;
            return std::nullopt;
        }
    } catch (const EServidorInacessivel&) {
        if (!diario) throw;
        daCopia = diario->UsandoCopiaProdutos = true;
        std::optional<TProdutoCopia> copia = diario->Produto(codigo);
        if (!copia) return std::nullopt;
        return ProdutoVenda{copia->Nome, copia->Unidade, copia->AliqECF, copia->PrcoVista,
                            copia->PrcoPrazo};
    }
    ProdutoVenda produto{
        pr.FieldByName("NOME").AsString(),     pr.FieldByName("UNIDADE").AsString(),
        pr.FieldByName("ALIQ_ECF").AsString(), pr.FieldByName("PRCO_VSTA").AsFloat(),
        pr.FieldByName("PRCO_PRZO").AsFloat(),
    };
    if (diario) {
        diario->UsandoCopiaProdutos = false;
        diario->GuardarProduto({codigo, produto.Nome, produto.Unidade, produto.AliqECF,
                                produto.PrcoVista, produto.PrcoPrazo});
    }
    return produto;
}

}  // namespace

std::optional<ProdutoVenda> BuscarProduto(TDM1& dm, const std::string& codigo) {
    bool daCopia = false;
    return BuscarProduto(dm, codigo, daCopia);
}

std::optional<std::string> BuscarNomeCliente(TDM1& dm, const std::string& cpfCnpj) {
    TTable& cl = dm.TbClientes;
    Abrir(cl);
    if (!cl.Locate("CNPJ_CPF", cpfCnpj)) return std::nullopt;
    return cl.FieldByName("NOME").AsString();
}

std::optional<ItemVenda> AdicionarItemAtual(TDM1& dm, UIServices& ui, const ItemAtual& item,
                                            const ParametrosItem& parametros, TVendaEmCurso& venda,
                                            CampoItem* recusado) {
    bool daCopia = false;
    if (!BuscarProduto(dm, item.Codigo, daCopia)) {
        ui.MessageBox(kMsgProdutoNaoCadastrado, MsgIcon::Information, MsgButtons::OK);
        return std::nullopt;
    }
    // Negative prices and any quantity, zero included, are accepted.
    if (item.VlrUnitario == 0) {
        ui.MessageBox(kMsgValorUnitarioNaoInformado, MsgIcon::Information, MsgButtons::OK);
        return std::nullopt;
    }
    if (CampoItem campo = ForaDosLimites(ui, item, parametros.ImpressoraFiscal);
        campo != CampoItem::Nenhum) {
        if (recusado) *recusado = campo;
        return std::nullopt;
    }
    ItemVenda linha = MontarItemVenda(item.Codigo, item.Descricao, item.Unidade, item.Quantidade,
                                      item.VlrUnitario, parametros.DecimaisPreco, item.Aliquota,
                                      parametros.AliqPadrECF, parametros.RegraTotal);
    // The stored price waits for the server: the price typed still sells.
    if (!daCopia)
        ManterPrecoArmazenado(ui, dm.TbProdutos, parametros.AVista ? "PRCO_VSTA" : "PRCO_PRZO",
                              item.VlrUnitario);
    venda.Adicionar(linha);
    return linha;
}

}  // namespace zorv
