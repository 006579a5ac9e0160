// The checks of a product's fields as the product and price windows store them in PR: prices
// and rates read strictly, within what the columns and the printer's fields hold, and texts
// cut to the width of their column, each with a message for the operator.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zorv {

// A typed value that cannot be stored; the message names the field and says why.
class ECampoInvalido : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The numeric fields of PR that the windows let the operator type, with their range.
struct LimiteCampoNumerico {
    const char* coluna;
    double maximo;  // the minimum is 0
};

// A price up to 999.999,99: the unit price field of the printer's sale command in hundredths
// (8 digits). The ICMS rate up to 99,99: the printer's aliquot field (4 digits, hundredths).
constexpr LimiteCampoNumerico kLimitesNumericos[] = {
    {"PRCO_VSTA", 999999.99},
    {"PRCO_PRZO", 999999.99},
    {"ALIQ_ICMS", 99.99},
};

// The limit of a numeric column of the table above; nullptr for any other column.
const LimiteCampoNumerico* LimiteNumerico(std::string_view coluna);

// The value of `texto` typed in the field labelled `rotulo` for column `coluna`: a number as
// the Brazilian way writes it ("1.234,56", "12,5"), from 0 to the column's maximum. An empty
// field is 0. Raises ECampoInvalido for anything else ("12abc", "-1", 99.999.999.999.999).
double LerNumeroCampo(const std::string& rotulo, std::string_view coluna, const std::string& texto);

// The width in characters of a text column of PR, from the database's tables; 0 when the
// column has no width.
size_t LarguraColunaProduto(std::string_view coluna);

// `texto` cut to the width of the text column; `aviso` receives the message that names the
// field (`rotulo`) and says it was cut, or is left empty when the text fits.
std::string CortarAoCampo(const std::string& rotulo, std::string_view coluna,
                          const std::string& texto, std::string& aviso);

}  // namespace zorv
