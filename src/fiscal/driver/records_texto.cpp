/*
 * Splits record texts into fields and converts each value both ways. The writers return plain
 * strings; the number, Boolean and date readers trim the field, then return a value or raise
 * EFiscECFErro quoting the field as received.
 */
#include "fiscal/driver/records_texto.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "core/ascii_case.h"
#include "core/number_format.h"
#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv::records_texto {

namespace {

[[noreturn]] void Invalido(const std::string& campo, const char* tipo) {
    throw EFiscECFErro("'" + campo + "' não é " + tipo + " válido");
}

}  // namespace

std::vector<std::string> Campos(const std::string& texto) {
    std::vector<std::string> campos;
    size_t from = 0;
    // Empty fields are kept: "a||b|" gives "a", "", "b" and "", and an empty text gives one empty
    // field.
    for (;;) {
        const size_t bar = texto.find('|', from);
        campos.push_back(
            texto.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return campos;
}

std::string Numero(double valor) {
    return FloatToStr(valor);
}
std::string Inteiro(long long valor) {
    return std::to_string(valor);
}
std::string Booleano(bool valor) {
    return valor ? "-1" : "0";
}

std::string DataHora(TDateTime valor) {
    const DateParts p = DecodeDateTime(valor);
    // A time of exactly midnight is left out, and LerDataHora reads a date alone back as midnight.
    const bool semHora = p.hour == 0 && p.minute == 0 && p.second == 0;
    return FormatDateTime(semHora ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", valor);
}

double LerNumero(const std::string& campo) {
    double valor = 0;
    if (!TryStrToFloat(Trim(campo, kEspacosC), valor)) Invalido(campo, "um valor numérico");
    return valor;
}

int LerInteiro(const std::string& campo) {
    const std::string texto = Trim(campo, kEspacosC);
    // Skips a sign only when something follows it; a lone "-" stays in place and fails the digit
    // test below.
    size_t i = texto.size() > 1 && (texto[0] == '-' || texto[0] == '+') ? 1 : 0;
    if (i >= texto.size()) Invalido(campo, "um número inteiro");
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(texto[i])))
            Invalido(campo, "um número inteiro");
        valor = valor * 10 + (texto[i] - '0');
        // Testing after each digit stops long inputs before the long long can overflow. The limit
        // applies before the sign, so -2147483647 is the lowest value accepted.
        if (valor > 2147483647LL) Invalido(campo, "um número inteiro");
    }
    return static_cast<int>(texto[0] == '-' ? -valor : valor);
}

bool LerBooleano(const std::string& campo) {
    const std::string texto = AsciiUpper(Trim(campo, kEspacosC));
    if (texto == "TRUE") return true;
    if (texto == "FALSE") return false;
    double valor = 0;
    if (!TryStrToFloat(texto, valor)) Invalido(campo, "um valor lógico");
    // Any number other than zero is true, including the -1 that Booleano writes.
    return valor != 0;
}

TDateTime LerDataHora(const std::string& campo) {
    const std::string texto = Trim(campo, kEspacosC);
    const size_t blank = texto.find(' ');
    TDateTime data;
    // Without a blank, find gives npos and substr takes the whole text as the date.
    if (!TryStrToDate(texto.substr(0, blank), data)) Invalido(campo, "uma data");
    if (blank == std::string::npos) return data;
    int h = 0, m = 0, s = 0;
    char resto = 0;
    const std::string hora = Trim(texto.substr(blank), kEspacosC);
    // The final %c catches leftovers: "10:20:30x" converts four items and "10:20" only two, so
    // both are refused.
    if (std::sscanf(hora.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &resto) != 3 || h > 23 || m > 59 ||
        s > 59 || h < 0 || m < 0 || s < 0)
        Invalido(campo, "uma data");
    // Through the parts: before 1899 the time counts away from the day, not towards it.
    DateParts partes = DecodeDateTime(data);
    partes.hour = h;
    partes.minute = m;
    partes.second = s;
    return EncodeDateTime(partes);
}

char ValidaTipo(char tipo) {
    const char maiusculo = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo)));
    // A null character counts as a blank, so both give the default 'T'.
    if (maiusculo == ' ' || maiusculo == '\0') return 'T';
    if (maiusculo != 'T' && maiusculo != 'S')
        throw EFiscECFErro(
            "Valores válidos para TFiscECFAliquota.Tipo: \"T\" - ICMS ou \"S\" - ISS");
    return maiusculo;
}

}  // namespace zorv::records_texto
