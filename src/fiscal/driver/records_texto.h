// The pieces of the records' text forms ("01|Dinheiro|-1|10,5|…|"): fields joined with "|",
// numbers in the Brazilian general form, Booleans as -1/0, dates as dd/mm/yyyy [hh:nn:ss].
// Readers raise EFiscECFErro on a field that is not what it should be.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv::records_texto {

std::vector<std::string> Campos(const std::string& texto);  // split at every "|"

std::string Numero(double valor);
std::string Inteiro(long long valor);
std::string Booleano(bool valor);
std::string DataHora(TDateTime valor);

double LerNumero(const std::string& campo);
int LerInteiro(const std::string& campo);
bool LerBooleano(const std::string& campo);
TDateTime LerDataHora(const std::string& campo);

// 'T' (ICMS) or 'S' (ISS) from any case; a blank (or nothing) is 'T'; anything else raises
// the EFiscECFErro of the aliquot's Tipo.
char ValidaTipo(char tipo);

}  // namespace zorv::records_texto
