/*
 * Converts between program values and the fixed-width texts of printer commands and replies.
 * Numbers pass through a width check and are then padded with zeros, so a value that is too wide
 * raises an error before any field is built. The date reader works the other way and gives an
 * empty date for digits it can't accept. The remaining helpers trim, round and parse with a
 * fallback value.
 */
#include "fiscal/bematech/parametros.h"

#include <cmath>
#include <cstdlib>

#include "core/decimal_text.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv::bematech {

namespace {

// The caller must have checked that the digits fit: the subtraction is unsigned, so a longer text
// would wrap to a huge padding length. NumeroFixo and ValorFixo both check first.
std::string DigitosFixos(std::string digitos, int largura) {
    const size_t n = static_cast<size_t>(largura < 0 ? 0 : largura);
    return std::string(n - digitos.size(), '0') + digitos;
}

// The digits of |valor| × 10^casas, rounded half to even, without leading zeros; empty when
// the value is no finite number.
std::string DigitosDoValor(double valor, int casas) {
    if (!std::isfinite(valor)) return {};
    // Rounding works on the decimal text, not on a binary product, so scaling adds no error of its
    // own. The sign is dropped here.
    DecimalText numero = ToDecimalText(std::fabs(valor));
    RoundDecimals(numero, casas, RoundMode::HalfEven);
    std::string digitos = IntegerPart(numero) + FractionPart(numero, casas);
    const size_t primeiro = digitos.find_first_not_of('0');
    // 0.05 with 2 places joins to "005" and becomes "5". A text of zeros alone has no first digit
    // to find and must stay "0".
    return primeiro == std::string::npos ? "0" : digitos.substr(primeiro);
}

[[noreturn]] void NaoCabe(const std::string& valor, int largura) {
    throw EFiscECFCMDInvalido("Valor " + valor + " não cabe no campo de " +
                              std::to_string(largura) + " dígitos da impressora");
}

}  // namespace

std::string NumeroFixo(long long numero, int largura) {
    // Negating in unsigned arithmetic also covers the smallest long long, whose positive value
    // doesn't fit the signed type.
    const unsigned long long absoluto =
        numero < 0 ? 0ULL - static_cast<unsigned long long>(numero) : numero;
    const std::string digitos = std::to_string(absoluto);
    // The negative width is tested first, because cast to size_t it would become a huge number and
    // let everything fit. -12 in 4 places gives "0012"; 12345 in 4 places raises.
    if (largura < 0 || digitos.size() > static_cast<size_t>(largura))
        NaoCabe(std::to_string(numero), largura);
    return DigitosFixos(digitos, largura);
}

// 1.5 with 3 places in a field of 7 gives "0001500".
std::string ValorFixo(double valor, int casas, int largura) {
    if (!FitsInDigits(valor, casas, largura))
        NaoCabe(std::isfinite(valor) ? FloatToStr(valor) : std::string("inválido"), largura);
    return DigitosFixos(DigitosDoValor(valor, casas), largura);
}

std::string TextoFixo(const std::string& texto, int n) {
    const size_t tamanho = static_cast<size_t>(n < 0 ? 0 : n);
    if (texto.size() >= tamanho) return texto.substr(0, tamanho);
    return texto + std::string(tamanho - texto.size(), ' ');
}

std::string TrimEspacos(const std::string& texto) {
    return Trim(texto, " ");
}

std::string TrimRaw(const std::string& texto) {
    // The length is given explicitly because a view built from the plain literal would end at the
    // NUL and trim blanks only.
    return Trim(texto, std::string_view(" \0", 2));
}

TDateTime DataDeDigitos(const std::string& digitos) {
    if (digitos.size() < 6 || digitos.compare(0, 6, "000000") == 0) return {};
    // Reads two digits at a position: 0 when the text ends before them, -1 when either character
    // is not a digit. The -1 makes the range checks below fail.
    auto campo = [&](size_t pos) -> int {
        if (pos + 2 > digitos.size()) return 0;
        const char a = digitos[pos], b = digitos[pos + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
        return (a - '0') * 10 + (b - '0');
    };
    DateParts p;
    p.day = campo(0);
    p.month = campo(2);
    const int ano = campo(4);
    // 24 becomes 2024 and 87 becomes 1987.
    p.year = ano < 50 ? 2000 + ano : 1900 + ano;
    if (digitos.size() >= 12) {
        p.hour = campo(6);
        p.minute = campo(8);
        p.second = campo(10);
    }
    // The year needs its own test: an unreadable one is -1, which the line above turns into 1999,
    // a year that would pass as valid.
    if (ano < 0 || !IsValidDate(p.year, p.month, p.day) || p.hour < 0 || p.hour > 23 ||
        p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59)
        return {};
    return EncodeDateTime(p);
}

std::string DataDDMMAA(TDateTime data) {
    return FormatDateTime("ddmmyy", data);
}

std::string DataHoraDDMMAAHHNNSS(TDateTime data) {
    return FormatDateTime("ddmmyy", data) + FormatDateTime("hhnnss", data);
}

double ArredondaABNT(double valor) {
    // Rounding the decimal text half to even is exactly that rule: a half is only exact
    // when nothing but zeros follows it.
    return RoundHalfEven(valor, 2);
}

bool TemMaisCasas(double valor, int casas) {
    return RoundHalfEven(valor, casas) != valor;
}

long long TextoParaInteiro(const std::string& texto, long long padrao) {
    const std::string limpo = TrimEspacos(texto);
    // Without this test an empty text would give 0 instead of `padrao`, since strtoll stops at
    // once on the terminating NUL, which looks like a complete parse.
    if (limpo.empty()) return padrao;
    char* fim = nullptr;
    const long long valor = std::strtoll(limpo.c_str(), &fim, 10);
    // The whole text must have been consumed: " 42 " gives 42, but "42a" stops at the "a" and
    // gives `padrao`.
    return (fim && *fim == '\0') ? valor : padrao;
}

}  // namespace zorv::bematech
