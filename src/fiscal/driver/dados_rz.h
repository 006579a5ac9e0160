// The data of one Z reduction as read from the printer: counters, totals, aliquots, vouchers,
// report kinds and payment forms, the values the printer does not report derived from the
// others, and the text form kept with the reduction. The driver owns one; the last-Z window
// reads it field by field. Unknown values: counters and amounts -1, dates 0, texts empty.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"

namespace zorv {

class TFiscECFDadosRZ {
  public:
    TFiscECFDadosRZ() { Limpar(); }
    TFiscECFDadosRZ(const TFiscECFDadosRZ&) = delete;
    TFiscECFDadosRZ& operator=(const TFiscECFDadosRZ&) = delete;

    // Counters.
    int NumCOO, NumCFD, NumGNFC, NumCRO, NumCRZ, NumGRG, NumGNF, NumCFC, NumCCF, NumCDC, NumCCDC,
        NumNCN;
    // Amounts.
    double TotalCancelamentosISSQN, VendaBruta, TotalAcrescimos, TotalDescontos, TotalNaoTributado,
        GrandeTotal, TotalAcrescimosISSQN, TotalNaoTributadoISSQN, TotalIsencao,
        TotalSubstituicaoTributaria, TotalNaoFiscal, TotalDescontosISSQN, TotalCancelamentosOPNF,
        TotalAcrescimosOPNF, TotalDescontosOPNF, TotalCancelamentos, TotalIsencaoISSQN,
        TotalSubstituicaoTributariaISSQN, VendaLiquida, TotalISSQN, TotalICMS, TotalTroco;
    // Dates.
    TDateTime DataECF, DataHoraEmissao;
    // Texts.
    std::string NumCOOInicial, NumECF, NumSerie, NumSerieMFD, NumLoja;

    // Owned records.
    TFiscECFComprovantesNaoFiscais NaoFiscais;
    TFiscECFAliquotas TodasAliquotas;
    TFiscECFRelatoriosGerenciais RelatoriosGerenciais;
    TFiscECFFormasPagamento MeiosDePagamento;
    // The aliquots of TodasAliquotas split by tax (not owned).
    std::vector<TFiscECFAliquota*> ICMS;
    std::vector<TFiscECFAliquota*> ISSQN;

    // The day of the movement; setting keeps only the date part.
    TDateTime DataMovimento() const { return dataMovimento_; }
    void SetDataMovimento(TDateTime value);

    // Every value back to unknown, every list emptied.
    void Limpar();
    // Takes the aliquot into TodasAliquotas (setting its Sequencia) and into ISSQN when its
    // Tipo is 'S', else into ICMS.
    TFiscECFAliquota& AdicionaAliquota(std::unique_ptr<TFiscECFAliquota> aliquota);
    // Derives the totals the printer did not report (those still negative).
    void CalculaValoresVirtuais();
    // The text form: sections [ECF], [Totalizadores], [Aliquotas], [OutrasICMS],
    // [NaoFiscais], [RelatoriosGerenciais], [MeiosDePagamento]; lines end with CR LF and
    // unknown values are left out.
    std::string MontaDadosReducaoZ() const;

  private:
    TDateTime dataMovimento_;
};

}  // namespace zorv
