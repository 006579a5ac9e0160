// Bytes written as hexadecimal digits, two a byte: the signature of the fiscal files (upper
// case) and the generated database password (lower case).
#pragma once

#include <string>
#include <string_view>

namespace zorv {

enum class CaixaHex { Maiuscula, Minuscula };

std::string Hexadecimal(std::string_view bytes, CaixaHex caixa = CaixaHex::Maiuscula);

}  // namespace zorv
