/*
 * Connects the product window's choice to the sale window. The price kind is read when the signal
 * arrives, not when the connection is made, so switching it affects the next product chosen.
 */
#include "ui/ligar_pesquisa_produtos.h"

#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_zorvecf.h"

namespace zorv {

void LigarPesquisaProdutos(TFrmPesquisaProdutos& pesquisa, TFrmZorvECF& venda) {
    QObject::connect(&pesquisa, &TFrmPesquisaProdutos::ProdutoEscolhido, &venda,
                     [&venda](const LinhaProduto& produto) {
                         venda.DefinirItemAtual(
                             produto.CODIGO1, produto.UNIDADE,
                             venda.PrecoAVista() ? produto.PRCO_VSTA : produto.PRCO_PRZO,
                             produto.NOME);
                     });
}

}  // namespace zorv
