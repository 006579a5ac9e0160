// A unit of measure programmed in the printer, and the owning list.
#pragma once

#include <string>

#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFUnidadeMedida {
  public:
    std::string Indice;
    std::string Descricao;
};

class TFiscECFUnidadesMedida : public TFiscECFLista<TFiscECFUnidadeMedida> {};

}  // namespace zorv
