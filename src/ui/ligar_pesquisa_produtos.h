// Wires the product window to the sale screen: the product chosen becomes the sale screen's
// current item, at the price of the kind ("à vista" or "à prazo") selected there.
#pragma once

namespace zorv {

class TFrmPesquisaProdutos;
class TFrmZorvECF;

// Both windows must live as long as the connection; it goes with either of them.
void LigarPesquisaProdutos(TFrmPesquisaProdutos& pesquisa, TFrmZorvECF& venda);

}  // namespace zorv
