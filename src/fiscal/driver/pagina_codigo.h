// Texts for the printer in its code page: 0 sends them without accents, any other number
// converts them to that page; and back. A page the system cannot convert raises EFiscECFErro.
#pragma once

#include <cstdint>
#include <string>

namespace zorv {

std::string CodificaPagina(const std::string& texto, uint16_t pagina);
std::string DecodificaPagina(const std::string& bytes, uint16_t pagina);

}  // namespace zorv
