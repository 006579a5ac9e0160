/*
 * Builds a default date range from today's date, lets the operator edit it as text, and only in a
 * separate step turns that text into dates, so a proposal can be shown and retyped before anything
 * is parsed.
 */
#include "operacoes_fiscais/periodo_fiscal.h"

#include "core/month_texts.h"
#include "core/ui_services.h"

namespace zorv {

TPeriodoTexto PeriodoProposto(TDateTime hoje) {
    const std::string anterior = CompetenciaAnterior(FormatDateTime("mm/yy", hoje));  // mm/yyyy
    // Drops the century by position: "12/2023" gives "12/" plus "23", so "12/23".
    const std::string mmYY = anterior.substr(0, 3) + anterior.substr(5, 2);
    return {DataPrimeiroDiaMes(mmYY), DataUltimoDiaMesMMYY(mmYY)};
}

TPeriodoTexto PeriodoPropostoCopia(TDateTime hoje) {
    const DateParts d = DecodeDateTime(hoje);
    // January wraps into the year before: 15/01/2024 gives month 12 and year 2023, so the period
    // starts at 01/12/2023.
    const int mes = d.month == 1 ? 12 : d.month - 1;
    const int ano = d.month == 1 ? d.year - 1 : d.year;
    const std::string mmYYYY = FormatDateTime("mm/yyyy", EncodeDate(ano, mes, 1));
    return {"01/" + mmYYYY, DataUltimoDiaMes(mmYYYY)};
}

TPeriodoTexto PerguntarPeriodo(UIServices& ui, const std::string& titulo,
                               const std::string& perguntaInicial, const std::string& perguntaFinal,
                               const TPeriodoTexto& proposto) {
    TPeriodoTexto periodo;
    periodo.Inicial = ui.InputBox(titulo, perguntaInicial, proposto.Inicial);
    periodo.Final = ui.InputBox(titulo, perguntaFinal, proposto.Final);
    return periodo;
}

TPeriodo LerPeriodo(const TPeriodoTexto& texto) {
    return {StrToDate(texto.Inicial), StrToDate(texto.Final)};
}

}  // namespace zorv
