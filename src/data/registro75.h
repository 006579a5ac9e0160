// The reading of one line of a Sintegra register 75 file (products and services): the name
// and the unit of the product it describes. Used by the product import of the registries'
// bulk actions.
#pragma once

#include <optional>
#include <string>

namespace zorv {

struct ProdutoRegistro75 {
    std::string nome;     // columns 41–93 without trailing spaces, UTF-8
    std::string unidade;  // columns 94–99 as found, UTF-8
};

// The product of a line (single-byte cp1252 text without its line break), or nothing when
// the line is of another register or too short to hold a name: such a product could never
// be found.
std::optional<ProdutoRegistro75> LerRegistro75(const std::string& linha);

}  // namespace zorv
