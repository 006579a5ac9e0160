// The bridge ECF between the sale screen and the fiscal printer component FiscECF1: it reads
// the printer settings the main window holds, turns the screen's texts into the component's
// arguments (aliquot indices, codes, numbers, the coupon footer) and calls the component.
// It keeps no coupon state; component errors pass through unchanged. It is the sale's printer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "configuracao/secao_config.h"
#include "venda/impressora_venda.h"
#include "venda/venda_em_curso.h"

namespace zorv {

class TFiscECF;
class UIServices;

constexpr char kImpressoraConectada[] = "IMPRESSORA CONECTADA";
constexpr char kImpressoraDesconectada[] = "IMPRESSORA DESCONECTADA";
// The printer answers but takes no coupon until the next day: the day's Z was issued.
constexpr char kImpressoraBloqueadaRZ[] = "IMPRESSORA BLOQUEADA: REDUÇÃO Z DE HOJE JÁ EMITIDA";

// The main window's side of the bridge.
struct TJanelaECF {
    TMainSettings* Settings = nullptr;        // printer settings and the operator
    std::string* IndicesAliquotas = nullptr;  // aliquot indices known to the printer
    std::function<void(const std::string&)> LbelConexaoImpressora;  // connection label
    std::function<double()> EdtVlrTotlPddo;                         // net total of the sale
};

class TECF final : public TImpressoraVenda {
  public:
    // `ui` shows the warning of an item whose aliquot the printer does not know.
    TECF(TFiscECF& FiscECF1, TJanelaECF janela, UIServices& ui);

    // Applies model, price decimals, operator and port to the component and activates it;
    // then the connection label and, the first time, the aliquot index list.
    void ConectarECF() override;
    // Lets the component go when it is active.
    void DesativarECF() override;
    void AbrirCupomECF(const std::string& CPF_CNPJ, const std::string& Nome) override;
    void VenderItemECF(const std::string& Codigo, const std::string& Descricao,
                       const std::string& Aliquota, const std::string& Qtd,
                       const std::string& ValorUnitario, const std::string& Unidade,
                       const std::string& TipoDescontoAcrescimo,
                       const std::string& ValorDescontoAcrescimo) override;
    void SubtotalizarCupomECF(const std::string& DescontoAcrescimo,
                              const std::string& Valor) override;
    void EfetuarPagamentoECF(const std::string& CodFormaPagto, const std::string& Observacao,
                             const std::string& Valor) override;
    void FecharCupomECF(const std::string& MensagemPromocional) override;
    void CancelarCupomECF() override;
    // The last coupon as the printer has it, for the cancel question: "COO 000123, total
    // R$ 12,30" (the total only when the printer still keeps it); empty when there is no
    // fiscal printer or it does not answer.
    std::string DescreverUltimoCupomECF() override;
    // The printer's last document and counters (activating the component when needed);
    // raises when the printer does not answer. Nothing is read without a fiscal printer
    // (every count 0).
    std::optional<TUltimoDocumento> UltimoDocumentoECF() override;
    // Every item, the payment and the consumer as the coupon would send them, checked by
    // the component before anything is opened.
    void VerificarVendaECF(const TVendaNaTela& tela) override;
    // The printer's checks of one item, the payment and the consumer, with the arguments
    // VenderItemECF, EfetuarPagamentoECF and AbrirCupomECF would send; nothing is opened.
    void VerificarItemECF(const std::string& Codigo, const std::string& Descricao,
                          const std::string& Aliquota, const std::string& Qtd,
                          const std::string& ValorUnitario, const std::string& Unidade);
    void VerificarPagamentoECF(const std::string& CodFormaPagto, const std::string& Valor);
    void VerificarConsumidorECF(const std::string& CPF_CNPJ, const std::string& Nome);
    // Opens the cash drawer, whether or not a fiscal printer is in use.
    void AbreGavetaECF() override;
    // Asks the printer whether a fiscal coupon is open (activating it when needed); a printer
    // that does not answer gives Desconhecida and `erro` its message. Always asked.
    std::optional<TSituacaoCupom> SituacaoCupomECF(std::string* erro) override;
    // The item total rule of the connected printer; Truncar until the printer has said.
    TRegraTotalItem RegraTotalItem() const override { return regraTotal_; }
    // "II, NN, FF, SI, SN, SF" followed by the printer's own aliquot indices.
    void CarregarIndicesAliquotasImpressora() override;

    // Copies taken by the last ConectarECF.
    const std::string& Porta() const { return porta_; }
    const std::string& AliqPadrao() const { return aliqPadrao_; }

  private:
    bool Utiliza() const { return janela_.Settings->UtilizaImpressoraFiscal; }
    void MostrarConexao();
    // A component left inactive (never connected, or let go when the printer stopped
    // answering) is activated again before the next printer action.
    void Reativar();
    // Runs a printer action, activating the component first unless told not to; whatever
    // happens, the connection label follows the component.
    template <class Acao>
    void NaImpressora(Acao&& acao, bool reativar = true);
    void LerRegraTotalItem();
    // The aliquot code as VenderItemECF sends it: the default for an empty one, "0x" as "T0x".
    std::string AliquotaDoItem(const std::string& Aliquota) const;

    TFiscECF& fisc_;
    TJanelaECF janela_;
    UIServices& ui_;
    std::string porta_, modelo_, mensagemPromocional_, aliqPadrao_;
    TRegraTotalItem regraTotal_ = TRegraTotalItem::Truncar;
};

// "0x" codes become "T0x" (anything after the two digits dropped); others stay.
std::string AliquotaParaImpressora(const std::string& codigo);

}  // namespace zorv
