// The data of one Z reduction as read from the printer: counters, totals, aliquots, vouchers,
// report kinds and payment forms, the values the printer does not report derived from the
// others, and the text form kept with the reduction. The driver owns one; the last-Z window
// reads it field by field. Unknown values: counters and amounts -1, dates 0, texts empty.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/date_time.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"

namespace zorv {

struct TCampoDadosRZ;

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

    // The table of the single values (the lists aside), one row per field: what clears the
    // record and what every listing of it reads.
    static const std::vector<TCampoDadosRZ>& Campos();
    // The row of the field named `Chave`; an unknown name is a fault of the program and
    // raises std::logic_error.
    static const TCampoDadosRZ& Campo(std::string_view Chave);

  private:
    TDateTime dataMovimento_;
};

// Where a value lives, by its kind: counter, amount, date or text.
using TMembroDadosRZ = std::variant<int TFiscECFDadosRZ::*, double TFiscECFDadosRZ::*,
                                    TDateTime TFiscECFDadosRZ::*, std::string TFiscECFDadosRZ::*>;

struct TCampoDadosRZ {
    const char* Chave;   // the field's name, which is also its key in the text form
    const char* Rotulo;  // its label in the last-Z report, the final space included
    TMembroDadosRZ Membro;
    const char* FormatoData = nullptr;  // a date's form in the text form
};

}  // namespace zorv
