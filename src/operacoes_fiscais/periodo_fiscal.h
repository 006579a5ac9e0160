// The period the fiscal options propose and read back: the month before today's, offered as
// two "dd/mm/yyyy" texts the operator may change.
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv {

class UIServices;

struct TPeriodoTexto {
    std::string Inicial, Final;  // "dd/mm/yyyy"
};

struct TPeriodo {
    TDateTime Inicial, Final;
};

// The files and readings: today's "mm/yy", the month before it by CompetenciaAnterior cut back
// to "mm/yy", then its first and last day.
TPeriodoTexto PeriodoProposto(TDateTime hoje);

// The copy of the printer files: the date one month before today, its month's first day and,
// by DataUltimoDiaMes, its last.
TPeriodoTexto PeriodoPropostoCopia(TDateTime hoje);

// Offers both dates in input boxes titled `titulo` (a cancelled box keeps the proposed date).
TPeriodoTexto PerguntarPeriodo(UIServices& ui, const std::string& titulo,
                               const std::string& perguntaInicial, const std::string& perguntaFinal,
                               const TPeriodoTexto& proposto);

// The dates of the texts; a text that is not a date raises std::invalid_argument with
// "'<texto>' não é uma data válida".
TPeriodo LerPeriodo(const TPeriodoTexto& texto);

}  // namespace zorv
