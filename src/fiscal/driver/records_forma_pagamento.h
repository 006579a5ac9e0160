// A payment form programmed in the printer, with today's total, and the owning list.
#pragma once

#include <string>

#include "core/date_time.h"
#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFFormaPagamento {
  public:
    std::string Indice;
    std::string Descricao;
    bool PermiteVinculado = true;  // a linked voucher may follow a payment in this form
    double Total = 0;
    TDateTime Data;
    std::string TipoDoc;

    // "Indice|Descricao|PermiteVinculado|Total|Data|TipoDoc|"; the reader ignores a text with
    // fewer than six fields and leaves the record unchanged on an invalid field.
    std::string AsString() const;
    void SetAsString(const std::string& texto);
};

class TFiscECFFormasPagamento : public TFiscECFLista<TFiscECFFormaPagamento> {};

}  // namespace zorv
