// The statements of the owner's reports, the same on the file and on the server but for
// the few expressions over a moment that each engine writes its own way, and for the running
// sums the file keeps (resumo_vendas.h).
#pragma once

#include <string>

namespace zorv {

class TMotorBanco;

struct TDialetoRelatorio {
    std::string hora;  // the hour of DATA, 0 to 23, as an integer
    std::string dia;   // the day of DATA as "aaaa-mm-dd"
};

const TDialetoRelatorio& DialetoRelatorio(const TMotorBanco& motor);

// The sales of the period that were not cancelled, as rows DIA ("aaaa-mm-dd"), HORA,
// USUARIO, FORMA (the form's code and name, or kFormaNaoInformada), VENDAS (how many sales
// the row stands for), BRUTO, DESCONTO, LIQUIDO. Parameters: :DE and :ATE (moments, the
// first included), :DIA_DE and :DIA_ATE (days, both included). `comResumo` reads the file's
// running sums instead of each sale. Old items without a sale (VC_ID empty, or 0 as the
// storing rule fills an empty number) form one sale per moment and operator.
std::string SqlVendasDoPeriodo(const TDialetoRelatorio& dialeto, bool comResumo);

}  // namespace zorv
