// BCD replies of the Bematech printers turned into digit texts, and the numbers read from
// given digit positions of such a text.
#pragma once

#include <string>

namespace zorv::bematech {

// Per byte: the high nibble as a decimal number (two digits when above 9, which a valid
// reply never has), then the low nibble as one character (code nibble + 48).
std::string BcdParaTexto(const std::string& bcd);

// The digits at 1-based positions [primeiro, ultimo] as an integer; positions beyond the
// text and characters that are not digits count as 0. A number too large for 64 bits (only
// a damaged reply has one) reads as the largest 64-bit number.
long long DigitosParaInteiro(const std::string& digitos, int primeiro, int ultimo);

// The same digits divided by 10^casas and rounded to that many decimals.
double DigitosParaValor(const std::string& digitos, int primeiro, int ultimo, int casas = 2);

}  // namespace zorv::bematech
