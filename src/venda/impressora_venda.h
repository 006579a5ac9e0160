// The printer as the sale and the sale screen see it: the coupon operations "&IMPRIMIR" makes,
// in their calling order, and the printer's keys and steps of the screen (connect at the
// first show, release at close, F6 drawer, F8 cancel). The bridge to the fiscal component
// implements it; so do the fake printers of the tests.
//
// The coupon operations must be implemented. The others have stated defaults that make a
// printer which does not offer them behave as the sale always did without them: nothing is
// asked of the printer, nothing is checked before the coupon, the coupon numbers are not
// known (so no earlier sale is settled from the printer) and item totals are rounded to the
// cent. Operations report a printer failure by raising.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "venda/venda_em_curso.h"

namespace zorv {

struct TVendaNaTela;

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

class TImpressoraVenda {
  public:
    virtual ~TImpressoraVenda() = default;

    // ---- The coupon, texts as the screen holds them -----------------------------------------
    virtual void AbrirCupomECF(const std::string& CPF_CNPJ, const std::string& Nome) = 0;
    virtual void VenderItemECF(const std::string& Codigo, const std::string& Descricao,
                               const std::string& Aliquota, const std::string& Qtd,
                               const std::string& ValorUnitario, const std::string& Unidade,
                               const std::string& TipoDescontoAcrescimo,
                               const std::string& ValorDescontoAcrescimo) = 0;
    virtual void SubtotalizarCupomECF(const std::string& DescontoAcrescimo,
                                      const std::string& Valor) = 0;
    virtual void EfetuarPagamentoECF(const std::string& CodFormaPagto,
                                     const std::string& Observacao, const std::string& Valor) = 0;
    virtual void FecharCupomECF(const std::string& MensagemPromocional) = 0;
    // Cancels the coupon open on the printer or, with none open, the last one issued (F8).
    virtual void CancelarCupomECF() = 0;

    // ---- Reads and checks, with their defaults ----------------------------------------------
    // Whether a coupon is open on the printer; Desconhecida (with the reason in `erro`) when
    // it does not answer. Default: empty, the printer is not asked.
    virtual std::optional<TSituacaoCupom> SituacaoCupomECF(std::string* erro);
    // The printer's own checks of the whole sale, before anything is opened; raises with the
    // reason. Default: nothing is checked beforehand.
    virtual void VerificarVendaECF(const TVendaNaTela& tela);
    // The printer's last document and counters; raises when the printer does not answer.
    // Default: empty, the coupon numbers are not known and no earlier sale is settled.
    virtual std::optional<TUltimoDocumento> UltimoDocumentoECF();
    // How the printer makes an item's total. Default: rounded to the cent.
    virtual TRegraTotalItem RegraTotalItem() const;

    // ---- The screen's steps and keys --------------------------------------------------------
    // F8's question names the coupon ("COO 000123, total R$ 12,30"). Default: empty, the
    // question names none.
    virtual std::string DescreverUltimoCupomECF();
    // F6: opens the cash drawer. Default: nothing.
    virtual void AbreGavetaECF();
    // At the first show: applies the settings and activates the printer. Default: nothing.
    virtual void ConectarECF();
    // At close: releases the printer when active. Default: nothing.
    virtual void DesativarECF();
    // Refreshes the aliquot indices known to the printer. Default: nothing.
    virtual void CarregarIndicesAliquotasImpressora();
};

}  // namespace zorv
