// The footer text of a fiscal coupon, built from the footer information the caller filled:
// identifiers, fuel and restaurant lines, the state consumer programmes and the
// approximate-tax lines. The printer values some lines need are read through callbacks,
// one command each, only when a line needs them.
#pragma once

#include <functional>
#include <string>

#include "core/date_time.h"

namespace zorv {

class TFiscECFRodape;
class TFiscECFConsumidor;

// Reads of the printer made while the footer is built.
struct TFiscECFLeiturasRodape {
    std::function<TDateTime()> DataHora;
    std::function<std::string()> IE;
    std::function<std::string()> CNPJ;
    std::function<std::string()> NumCupom;
    std::function<std::string()> NumECF;
    std::function<double()> Subtotal;
};

// The whole footer, parts joined by CR LF and trimmed; empty when there is nothing to say.
// The fuel list is emptied and its print flag cleared every time.
std::string MontaRodape(TFiscECFRodape& Info, const TFiscECFConsumidor& Consumidor,
                        bool QuebraLinhaRodape, const TFiscECFLeiturasRodape& Leituras);

// The sections, each as built before the trimming.
std::string RodapeIdentificadores(const TFiscECFRodape& Info, const TFiscECFConsumidor& Consumidor,
                                  bool QuebraLinhaRodape);
std::string RodapeAbastecimentos(const TFiscECFRodape& Info);
std::string RodapeRestaurante(const TFiscECFRodape& Info);
std::string RodapeProgramasEstaduais(const TFiscECFRodape& Info,
                                     const TFiscECFLeiturasRodape& Leituras);
std::string RodapeImposto(const TFiscECFRodape& Info, const TFiscECFLeiturasRodape& Leituras);

}  // namespace zorv
