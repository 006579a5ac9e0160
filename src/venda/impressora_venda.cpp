/*
 * Holds the neutral behaviour a printer class inherits for the operations it does not override:
 * empty answers, no action, rounded item totals.
 */
#include "venda/impressora_venda.h"

namespace zorv {

// Empty means the printer was not asked, unlike Desconhecida; `erro` is left untouched.
std::optional<TSituacaoCupom> TImpressoraVenda::SituacaoCupomECF(std::string*) {
    return std::nullopt;
}

void TImpressoraVenda::VerificarVendaECF(const TVendaNaTela&) {}

std::optional<TUltimoDocumento> TImpressoraVenda::UltimoDocumentoECF() {
    return std::nullopt;
}

TRegraTotalItem TImpressoraVenda::RegraTotalItem() const {
    return TRegraTotalItem::Arredondar;
}

std::string TImpressoraVenda::DescreverUltimoCupomECF() {
    return {};
}

void TImpressoraVenda::AbreGavetaECF() {}

void TImpressoraVenda::ConectarECF() {}

void TImpressoraVenda::DesativarECF() {}

void TImpressoraVenda::CarregarIndicesAliquotasImpressora() {}

}  // namespace zorv
