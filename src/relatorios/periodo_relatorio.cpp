/*
 * Builds report periods from typed dates or from a proposal relative to today, and gives their
 * bounds as text for SQL. The end bound is the start of the following day, so statements must
 * compare it with "less than".
 */
#include "relatorios/periodo_relatorio.h"

#include <cmath>
#include <stdexcept>

#include "engines/data_set.h"

namespace zorv {

std::string TPeriodoRelatorio::InicioSql() const {
    return field_value::IsoDateTime(DateOf(De));
}

std::string TPeriodoRelatorio::FimSql() const {
    // For a last day of 31/01 this is the start of 01/02, so a sale at 23:59:59 on the 31st is
    // still included.
    return field_value::IsoDateTime(IncDay(DateOf(Ate), 1));
}

std::string TPeriodoRelatorio::Texto() const {
    if (DateOf(De) == DateOf(Ate)) return DateToStr(De);
    return DateToStr(De) + " a " + DateToStr(Ate);
}

namespace {

TDateTime DataDigitada(const std::string& texto, const char* qual) {
    TDateTime data;
    // The length is tested first, so positions 2 and 5 exist when they are read; "1/2/2024" is
    // refused.
    bool formaCompleta = texto.size() == 10 && texto[2] == '/' && texto[5] == '/';
    if (!formaCompleta || !TryStrToDate(texto, data))
        throw std::invalid_argument(std::string("Data ") + qual + " inválida: \"" + texto +
                                    "\" (use DD/MM/AAAA).");
    return data;
}

}  // namespace

TPeriodoRelatorio PeriodoDasDatas(const std::string& de, const std::string& ate) {
    TPeriodoRelatorio periodo{DataDigitada(de, "inicial"), DataDigitada(ate, "final")};
    // Equal dates pass and make a period of one day.
    if (periodo.Ate < periodo.De)
        throw std::invalid_argument("A data final (" + ate + ") é anterior à inicial (" + de +
                                    ").");
    return periodo;
}

TPeriodoRelatorio PeriodoProposto(TPeriodoProposto qual, TDateTime agora) {
    TDateTime hoje = DateOf(agora);
    switch (qual) {
        case TPeriodoProposto::Hoje:
            return {hoje, hoje};
        case TPeriodoProposto::Ontem:
            return {IncDay(hoje, -1), IncDay(hoje, -1)};
        case TPeriodoProposto::EstaSemana: {
            // Day 0 (30/12/1899) was a Saturday: days since Monday are (n + 5) mod 7.
            int n = static_cast<int>(std::floor(hoje.value));
            // Day 45292 (01/01/2024, a Monday) gives 0, and 45294 gives 2. Adding 7 and taking the
            // remainder again keeps the result from 0 to 6 for days before day 0, where % is
            // negative.
            int desdeSegunda = ((n + 5) % 7 + 7) % 7;
            return {IncDay(hoje, -desdeSegunda), hoje};
        }
        case TPeriodoProposto::EsteMes: {
            DateParts partes = DecodeDateTime(hoje);
            return {EncodeDate(partes.year, partes.month, 1), hoje};
        }
    }
    return {hoje, hoje};
}

}  // namespace zorv
