// A non-fiscal voucher kind programmed in the printer (supply, withdrawal, receipts …) with
// its total and counter, and the owning list.
#pragma once

#include <string>

#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFComprovanteNaoFiscal {
  public:
    std::string Indice;
    std::string Descricao;
    bool PermiteVinculado = true;
    std::string FormaPagamento;  // index of the payment form tied to the voucher
    double Total = 0;
    int Contador = 0;

    // "Indice|Descricao|PermiteVinculado|FormaPagamento|Total|Contador|"; the reader needs
    // six fields and leaves the record unchanged on an invalid one.
    std::string AsString() const;
    void SetAsString(const std::string& texto);
};

class TFiscECFComprovantesNaoFiscais : public TFiscECFLista<TFiscECFComprovanteNaoFiscal> {};

}  // namespace zorv
