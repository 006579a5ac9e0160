// The bridge ECF between the sale screen and the fiscal printer component FiscECF1: it reads
// the printer settings the main window holds, turns the screen's texts into the component's
// arguments (aliquot indices, codes, numbers, the coupon footer) and calls the component.
// It keeps no coupon state; component errors pass through unchanged.
#pragma once

#include <functional>
#include <string>

#include "sale/main_settings.h"

namespace zorv {

class TFiscECF;

constexpr char kImpressoraConectada[] = "IMPRESSORA CONECTADA";
constexpr char kImpressoraDesconectada[] = "IMPRESSORA DESCONECTADA";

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
    // "II, NN, FF, SI, SN, SF" followed by the printer's own aliquot indices.
    void CarregarIndicesAliquotasImpressora();

    // Copies taken by the last ConectarECF.
    const std::string& Porta() const { return porta_; }
    const std::string& AliqPadrao() const { return aliqPadrao_; }

  private:
    bool Utiliza() const { return janela_.Settings->UtilizaImpressoraFiscal; }
    void MostrarConexao();

    TFiscECF& fisc_;
    TJanelaECF janela_;
    std::string porta_, modelo_, mensagemPromocional_, aliqPadrao_;
};

// "0x" codes become "T0x" (anything after the two digits dropped); others stay.
std::string AliquotaParaImpressora(const std::string& codigo);

}  // namespace zorv
