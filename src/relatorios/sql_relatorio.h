// The statements of the owner's reports, the same on the file and on the server but for
// the few expressions over a moment that each engine writes its own way.
#pragma once

#include <string>

namespace zorv {

class TMotorBanco;

struct TDialetoRelatorio {
    std::string hora;  // the hour of DATA, 0 to 23, as an integer
    std::string dia;   // the day of DATA as "aaaa-mm-dd"
};

const TDialetoRelatorio& DialetoRelatorio(const TMotorBanco& motor);

// The sales of the period (:DE included, :ATE excluded) that were not cancelled, one row
// each: DATA, USUARIO, FORMA (the form's code and name, or kFormaNaoInformada), BRUTO,
// DESCONTO, LIQUIDO. Old items without a sale row form one sale per moment and operator.
std::string SqlVendasDoPeriodo();

}  // namespace zorv
