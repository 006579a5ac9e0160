#include "ui/ligar_ecf.h"

#include "core/number_format.h"
#include "data/dm1.h"
#include "ui/frm_zorvecf.h"

namespace zorv {

std::unique_ptr<TECF> LigarECF(TFrmZorvECF& janela, TDM1& dm) {
    TFrmZorvECF* w = &janela;
    TJanelaECF lado;
    lado.Settings = &w->Settings;
    lado.IndicesAliquotas = &w->IndicesAliquotas;
    lado.LbelConexaoImpressora = [w](const std::string& texto) {
        w->MostrarSituacaoImpressora(texto);
    };
    lado.EdtVlrTotlPddo = [w] { return w->Venda.Totais.VlrLiquido.ToDouble(); };
    auto ecf = std::make_unique<TECF>(dm.FiscECF1, std::move(lado));

    TECF* e = ecf.get();
    TFiscECF* fisc = &dm.FiscECF1;
    TFrmZorvECFHooks& hooks = w->Hooks;
    hooks.ConectarECF = [e] { e->ConectarECF(); };
    hooks.DesativarECF = [fisc] {
        if (fisc->Ativo()) fisc->Desativar();
    };
    // F6 goes straight to the component, whether or not a fiscal printer is in use.
    hooks.AbreGaveta = [e] { e->AbreGavetaECF(); };
    hooks.RegraTotalItem = [e] { return e->RegraTotalItem(); };
    hooks.ECF.CancelarCupomECF = [e] { e->CancelarCupomECF(); };
    hooks.ECF.SituacaoCupomECF = [e](std::string* erro) { return e->SituacaoCupomECF(erro); };
    // Every item, the payment and the consumer as the coupon would send them, checked by
    // the printer component before anything is opened.
    hooks.ECF.VerificarVendaECF = [e](const TVendaNaTela& tela) {
        e->VerificarConsumidorECF(tela.CPFCNPJ, tela.NomeCliente);
        for (const ItemVenda& item : tela.Venda.Itens())
            e->VerificarItemECF(item.Codigo, DescricaoParaImpressora(item.Descricao), item.Aliquota,
                                item.Quantidade, item.VlrUnitario, item.Unidade);
        const TotaisVenda& totais = tela.Venda.Totais;
        if (totais.VlrPago > Money())
            e->VerificarPagamentoECF(tela.FormaPagamento.substr(0, 2),
                                     FloatToStr(totais.VlrPago.ToDouble()));
    };
    hooks.CancelarCupomECF = [e] { e->CancelarCupomECF(); };
    hooks.DescreverUltimoCupom = [e] { return e->DescreverUltimoCupomECF(); };
    hooks.CarregarIndicesAliquotasImpressora = [e] { e->CarregarIndicesAliquotasImpressora(); };
    hooks.ECF.AbrirCupomECF = [e](const std::string& doc, const std::string& nome) {
        e->AbrirCupomECF(doc, nome);
    };
    hooks.ECF.VenderItemECF = [e](const std::string& codigo, const std::string& descricao,
                                  const std::string& aliquota, const std::string& qtd,
                                  const std::string& unitario, const std::string& unidade,
                                  const std::string& tipo, const std::string& valor) {
        e->VenderItemECF(codigo, descricao, aliquota, qtd, unitario, unidade, tipo, valor);
    };
    hooks.ECF.SubtotalizarCupomECF = [e](const std::string& tipo, const std::string& valor) {
        e->SubtotalizarCupomECF(tipo, valor);
    };
    hooks.ECF.EfetuarPagamentoECF = [e](const std::string& forma, const std::string& obs,
                                        const std::string& valor) {
        e->EfetuarPagamentoECF(forma, obs, valor);
    };
    hooks.ECF.FecharCupomECF = [e](const std::string& mensagem) { e->FecharCupomECF(mensagem); };
    return ecf;
}

}  // namespace zorv
