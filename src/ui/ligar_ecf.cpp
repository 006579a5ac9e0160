/*
 * Gives the printer bridge its view of the sale window through pointers and callbacks. They refer
 * to the live window instead of copying its values, so the window must outlive the bridge.
 */
#include "ui/ligar_ecf.h"

#include "fiscal/ecf.h"
#include "ui/frm_zorvecf.h"

namespace zorv {

std::unique_ptr<TECF> LigarECF(TFrmZorvECF& janela, TFiscECF& fisc, UIServices& ui) {
    TFrmZorvECF* w = &janela;
    TJanelaECF lado;
    lado.Settings = &w->Settings;
    lado.IndicesAliquotas = &w->Aliquotas.Indices;
    lado.LbelConexaoImpressora = [w](const std::string& texto) {
        w->MostrarSituacaoImpressora(texto);
    };
    lado.EdtVlrTotlPddo = [w] { return w->Venda.Totais.VlrLiquido.ToDouble(); };
    return std::make_unique<TECF>(fisc, std::move(lado), ui);
}

}  // namespace zorv
