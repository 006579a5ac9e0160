// Numbers as texts the Brazilian way (decimal comma, "." for thousands), whatever the
// machine's locale: the display masks used by the screens and receipts, and parsing.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// Delphi-style mask: "0.00", ",0.00", "###,##0.00;;0.00", ",#0.00", "0000000.000" …
// "," anywhere in the integer part turns thousands separators on; sections are
// positive;negative;zero. The output uses "," for decimals and "." for thousands.
std::string FormatFloat(const std::string& mask, double value);

// Shortest general text of a value with a decimal comma: 1.5 → "1,5", 2 → "2".
std::string FloatToStr(double value);

// Accepts "," or "." as the decimal separator, and "." thousands with a "," decimal
// ("1.234,56"). Raises std::invalid_argument ("'x' não é um valor numérico válido").
double StrToFloat(const std::string& text);
bool TryStrToFloat(const std::string& text, double& out);
double StrToFloatDef(const std::string& text, double fallback);

int64_t StrToInt(const std::string& text);  // raises std::invalid_argument
int64_t StrToIntDef(const std::string& text, int64_t fallback);

}  // namespace zorv
