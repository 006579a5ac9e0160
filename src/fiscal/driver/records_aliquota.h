// A tax rate programmed in the printer (ICMS or ISS) with today's total, and the owning
// list the model driver fills from the printer's table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/driver/records_lista.h"

namespace zorv {

class TFiscECFAliquota {
  public:
    uint8_t Sequencia = 0;  // 1-based position in the list it was added to
    std::string Indice;     // the printer's index of the rate ("01")
    double Aliquota = 0;    // percent
    double Total = 0;       // accumulated today

    // 'T' ICMS or 'S' ISS. Setting upper-cases, turns a blank into 'T' and refuses anything
    // else with EFiscECFErro (the old value stays).
    char Tipo() const { return tipo_; }
    void SetTipo(char value);

    // "Sequencia|Indice|Aliquota|Tipo|Total|". The reader ignores a text with fewer than
    // five fields and leaves the record unchanged when a field is invalid (EFiscECFErro).
    std::string AsString() const;
    void SetAsString(const std::string& texto);

    void Assign(const TFiscECFAliquota& other);

  private:
    char tipo_ = 'T';
};

class TFiscECFAliquotas : public TFiscECFLista<TFiscECFAliquota> {
  public:
    // Added records get their Sequencia: the list's count after the addition.
    TFiscECFAliquota& New() { return Add(std::make_unique<TFiscECFAliquota>()); }
    TFiscECFAliquota& Add(std::unique_ptr<TFiscECFAliquota> item) {
        TFiscECFAliquota& added = TFiscECFLista::Add(std::move(item));
        added.Sequencia = static_cast<uint8_t>(Count());
        return added;
    }
};

}  // namespace zorv
