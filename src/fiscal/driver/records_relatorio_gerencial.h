// A managerial report kind programmed in the printer, with its counter, and the owning list.
#pragma once

#include <string>

#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFRelatorioGerencial {
  public:
    std::string Indice;
    std::string Descricao;
    int Contador = 0;

    // "Indice|Descricao|Contador" (no closing "|"); the reader needs three fields.
    std::string AsString() const;
    void SetAsString(const std::string& texto);
};

class TFiscECFRelatoriosGerenciais : public TFiscECFLista<TFiscECFRelatorioGerencial> {};

}  // namespace zorv
