/*
 * Writes each byte as two hexadecimal digits, high half first.
 */
#include "core/hexadecimal.h"

namespace zorv {

std::string Hexadecimal(std::string_view bytes, CaixaHex caixa) {
    const char* digitos = caixa == CaixaHex::Maiuscula ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index before the table.
        const auto b = static_cast<unsigned char>(c);
        hex += digitos[b >> 4];
        hex += digitos[b & 0x0F];
    }
    return hex;
}

}  // namespace zorv
