// A non-taxed totaliser of the printer (exempt, not taxed, tax substitution; ICMS or ISS)
// with its total, and the owning list.
#pragma once

#include <string>

#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFTotalizadorNaoTributado {
  public:
    std::string Indice;  // "F1", "I1", "N1", "FS1" …
    double Total = 0;

    // As the aliquot's: 'T' or 'S', blank → 'T', anything else raises EFiscECFErro.
    char Tipo() const { return tipo_; }
    void SetTipo(char value);

    // "Indice|Tipo|Total|"; the reader ignores a text with fewer than three fields.
    std::string AsString() const;
    void SetAsString(const std::string& texto);

  private:
    char tipo_ = 'T';
};

class TFiscECFTotalizadoresNaoTributados : public TFiscECFLista<TFiscECFTotalizadorNaoTributado> {};

}  // namespace zorv
