// The period of the owner's reports: whole days from `De` to `Ate`, both included, as typed
// ("DD/MM/AAAA") or proposed from today's date (Hoje, Ontem, Esta semana, Este mês).
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv {

struct TPeriodoRelatorio {
    TDateTime De, Ate;  // days at 00:00

    // The bounds the statements compare the moment with: from the first day's start
    // (included) to the start of the day after the last (excluded), as stored.
    std::string InicioSql() const;
    std::string FimSql() const;
    // "dd/mm/aaaa a dd/mm/aaaa", or the one day.
    std::string Texto() const;
};

// Raises std::invalid_argument with a Portuguese message naming the bad date, or saying the
// period ends before it starts.
TPeriodoRelatorio PeriodoDasDatas(const std::string& de, const std::string& ate);

enum class TPeriodoProposto { Hoje, Ontem, EstaSemana, EsteMes };
// The week starts on Monday; this week and this month end today.
TPeriodoRelatorio PeriodoProposto(TPeriodoProposto qual, TDateTime agora);

}  // namespace zorv
