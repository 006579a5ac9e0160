// The reading of one line of a Sintegra register 75 file (products and services): the name
// and the unit of the product it describes. Used by the product import of the registries'
// bulk actions.
#pragma once

#include <optional>
#include <string>

namespace zorv {

// A register 75 line has exactly this many characters.
constexpr size_t kTamanhoRegistro75 = 126;

struct ProdutoRegistro75 {
    std::string nome;     // columns 41–93 without trailing spaces, UTF-8
    std::string unidade;  // columns 94–99 without spaces at either end, UTF-8
};

// The product of a line (single-byte cp1252 text without its line break), or nothing when
// the line is not a register 75 of 126 characters, its name is blank, or its name or unit holds
// a control character (NUL included): such lines are not products (a damaged or binary file).
std::optional<ProdutoRegistro75> LerRegistro75(const std::string& linha);

}  // namespace zorv
