#include "fiscal/bematech/bcd.h"

#include <limits>

namespace zorv::bematech {

std::string BcdParaTexto(const std::string& bcd) {
    std::string texto;
    texto.reserve(bcd.size() * 2);
    for (unsigned char b : bcd) {
        texto += std::to_string(b >> 4);
        texto += static_cast<char>((b & 0x0F) + '0');
    }
    return texto;
}

namespace {

constexpr long long kMaiorInteiro = std::numeric_limits<long long>::max();

}  // namespace

long long DigitosParaInteiro(const std::string& digitos, int primeiro, int ultimo) {
    long long valor = 0;
    for (int pos = primeiro; pos <= ultimo; ++pos) {
        const size_t i = static_cast<size_t>(pos - 1);
        const char c = i < digitos.size() ? digitos[i] : '0';
        const int digito = (c >= '0' && c <= '9') ? c - '0' : 0;
        // Twenty digits of a damaged reply may not fit: they read as the largest number.
        if (valor > (kMaiorInteiro - digito) / 10) return kMaiorInteiro;
        valor = valor * 10 + digito;
    }
    return valor;
}

double DigitosParaValor(const std::string& digitos, int primeiro, int ultimo, int casas) {
    // An integer count of hundredths (or ten-thousandths) divided once is already the
    // nearest double to the decimal value: no further rounding is needed.
    double divisor = 1;
    for (int i = 0; i < casas; ++i) divisor *= 10;
    return static_cast<double>(DigitosParaInteiro(digitos, primeiro, ultimo)) / divisor;
}

}  // namespace zorv::bematech
