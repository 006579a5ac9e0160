#include "ui/ligar_ecf.h"

#include "fiscal/ecf.h"
#include "ui/frm_zorvecf.h"

namespace zorv {

std::unique_ptr<TECF> LigarECF(TFrmZorvECF& janela, TFiscECF& fisc) {
    TFrmZorvECF* w = &janela;
    TJanelaECF lado;
    lado.Settings = &w->Settings;
    lado.IndicesAliquotas = &w->Aliquotas.Indices;
    lado.LbelConexaoImpressora = [w](const std::string& texto) {
        w->MostrarSituacaoImpressora(texto);
    };
    lado.EdtVlrTotlPddo = [w] { return w->Venda.Totais.VlrLiquido.ToDouble(); };
    auto ecf = std::make_unique<TECF>(fisc, std::move(lado));

    TECF* e = ecf.get();
    TFrmZorvECFHooks& hooks = w->Hooks;
    hooks.ConectarECF = [e] { e->ConectarECF(); };
    hooks.DesativarECF = [&fisc] {
        if (fisc.Ativo()) fisc.Desativar();
    };
    // F6 goes straight to the component, whether or not a fiscal printer is in use.
    hooks.AbreGaveta = [e] { e->AbreGavetaECF(); };
    hooks.RegraTotalItem = [e] { return e->RegraTotalItem(); };
    hooks.ECF = ChamadasECF(*e);
    hooks.CancelarCupomECF = [e] { e->CancelarCupomECF(); };
    hooks.DescreverUltimoCupom = [e] { return e->DescreverUltimoCupomECF(); };
    hooks.CarregarIndicesAliquotasImpressora = [e] { e->CarregarIndicesAliquotasImpressora(); };
    return ecf;
}

}  // namespace zorv
