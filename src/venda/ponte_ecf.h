// The bridge ECF between the sale screen and the fiscal printer component FiscECF1: it reads
// the printer settings the main window holds, turns the screen's texts into the component's
// arguments (aliquot indices, codes, numbers, the coupon footer) and calls the component.
// It keeps no coupon state; component errors pass through unchanged.
#pragma once

#include <functional>
#include <string>

#include "configuracao/secao_config.h"
#include "venda/venda_em_curso.h"

namespace zorv {

class TFiscECF;

constexpr char kImpressoraConectada[] = "IMPRESSORA CONECTADA";
constexpr char kImpressoraDesconectada[] = "IMPRESSORA DESCONECTADA";
// The printer answers but takes no coupon until the next day: the day's Z was issued.
constexpr char kImpressoraBloqueadaRZ[] = "IMPRESSORA BLOQUEADA: REDUÇÃO Z DE HOJE JÁ EMITIDA";

// What the printer says of the fiscal coupon: none open, one open (sold into or being paid),
// or no answer.
// BloqueadaPorZ: no coupon open, and none can be until the next day (the day's Z was issued).
enum class TSituacaoCupom { Livre, Aberto, BloqueadaPorZ, Desconhecida };

// What the printer says of its last document, as the sale record needs it to know what became
// of a coupon it was printing.
struct TUltimoDocumento {
    int64_t COO = 0;            // the last document's number: the next one takes COO + 1
    int64_t CCF = 0;            // the fiscal coupon counter; 0 when the printer keeps none
    bool CupomAberto = false;   // a coupon is open (sold into or being paid)
    bool CupomEmitido = false;  // none open, and the last document is a coupon issued and
                                // not cancelled
    std::string NumSerie;       // the printer's serial number
};

// The main window's side of the bridge.
struct TJanelaECF {
    TMainSettings* Settings = nullptr;        // printer settings and the operator
    std::string* IndicesAliquotas = nullptr;  // aliquot indices known to the printer
    std::function<void(const std::string&)> LbelConexaoImpressora;  // connection label
    std::function<double()> EdtVlrTotlPddo;                         // net total of the sale
};

class TECF {
  public:
    TECF(TFiscECF& FiscECF1, TJanelaECF janela);

    // Applies model, price decimals, operator and port to the component and activates it;
    // then the connection label and, the first time, the aliquot index list.
    void ConectarECF();
    void AbrirCupomECF(const std::string& CPF_CNPJ, const std::string& Nome);
    void VenderItemECF(const std::string& Codigo, const std::string& Descricao,
                       const std::string& Aliquota, const std::string& Qtd,
                       const std::string& ValorUnitario, const std::string& Unidade,
                       const std::string& TipoDescontoAcrescimo,
                       const std::string& ValorDescontoAcrescimo);
    void SubtotalizarCupomECF(const std::string& DescontoAcrescimo, const std::string& Valor);
    void EfetuarPagamentoECF(const std::string& CodFormaPagto, const std::string& Observacao,
                             const std::string& Valor);
    void FecharCupomECF(const std::string& MensagemPromocional);
    void CancelarCupomECF();
    // The last coupon as the printer has it, for the cancel question: "COO 000123, total
    // R$ 12,30" (the total only when the printer still keeps it); empty when there is no
    // fiscal printer or it does not answer.
    std::string DescreverUltimoCupomECF();
    // The printer's last document and counters (activating the component when needed);
    // raises when the printer does not answer. Nothing is read without a fiscal printer.
    TUltimoDocumento UltimoDocumentoECF();
    // The printer's checks of one item, the payment and the consumer, with the arguments
    // VenderItemECF, EfetuarPagamentoECF and AbrirCupomECF would send; nothing is opened.
    void VerificarItemECF(const std::string& Codigo, const std::string& Descricao,
                          const std::string& Aliquota, const std::string& Qtd,
                          const std::string& ValorUnitario, const std::string& Unidade);
    void VerificarPagamentoECF(const std::string& CodFormaPagto, const std::string& Valor);
    void VerificarConsumidorECF(const std::string& CPF_CNPJ, const std::string& Nome);
    // Opens the cash drawer, whether or not a fiscal printer is in use.
    void AbreGavetaECF();
    // Asks the printer whether a fiscal coupon is open (activating it when needed); a printer
    // that does not answer gives Desconhecida and `erro` its message.
    TSituacaoCupom SituacaoCupomECF(std::string* erro = nullptr);
    // The item total rule of the connected printer; Truncar until the printer has said.
    TRegraTotalItem RegraTotalItem() const { return regraTotal_; }
    // "II, NN, FF, SI, SN, SF" followed by the printer's own aliquot indices.
    void CarregarIndicesAliquotasImpressora();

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
    std::string porta_, modelo_, mensagemPromocional_, aliqPadrao_;
    TRegraTotalItem regraTotal_ = TRegraTotalItem::Truncar;
};

// "0x" codes become "T0x" (anything after the two digits dropped); others stay.
std::string AliquotaParaImpressora(const std::string& codigo);

}  // namespace zorv
