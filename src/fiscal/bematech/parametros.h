// How the Bematech driver writes command parameters: fixed-width digit fields for counters,
// money and quantities, fixed-width texts, ddmmyy dates, and the ABNT rounding of item totals.
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv::bematech {

// Decimal digits of |numero| left-padded with "0" to `largura`. A number with more digits
// than the field raises EFiscECFCMDInvalido: the printer would read a different value.
std::string NumeroFixo(long long numero, int largura);

// |valor| × 10^casas rounded to a whole number (exact halves to the even neighbour), written
// as NumeroFixo. The sign is never sent: commands carry it as a letter of their own. A value
// that does not fit the field, or is no finite number, raises EFiscECFCMDInvalido.
std::string ValorFixo(double valor, int casas, int largura);

// The text padded with blanks on the right to n bytes, or cut to its first n bytes.
std::string TextoFixo(const std::string& texto, int n);

// Spaces cut at both ends; a tab or line feed in a printer text is data and stays.
std::string TrimEspacos(const std::string& texto);
// Raw register texts: blanks and the NUL bytes that fill unused places removed at both ends.
std::string TrimRaw(const std::string& texto);

// ddmmyy, and ddmmyyhhnnss.
std::string DataDDMMAA(TDateTime data);
std::string DataHoraDDMMAAHHNNSS(TDateTime data);

// A date read from the printer as ddmmyy or ddmmyyhhnnss digits (years 00-49 are 20xx).
// "000000", a short text or an impossible date give 0.
TDateTime DataDeDigitos(const std::string& digitos);

// Item totals to 2 decimals by the ABNT rule: above half up, below down, an exact half up
// when the cent digit is odd or more non-zero decimals follow.
double ArredondaABNT(double valor);

// Whether the value has decimals beyond `casas` (it differs from itself rounded there).
bool TemMaisCasas(double valor, int casas);

// The text as an integer when it is one (blanks around allowed), else `padrao`.
long long TextoParaInteiro(const std::string& texto, long long padrao = 0);

}  // namespace zorv::bematech
