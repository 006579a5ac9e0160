/*
 * Turns addresses, names, subjects and instants into the text of mail header lines. Printable
 * ASCII goes out unencoded, in quotes when it is a display name; other text has its control
 * characters replaced by spaces and becomes base64 encoded words. Checking an address and writing
 * it are separate steps, and EnderecoComNome writes the address exactly as it receives it.
 */
#include "email/cabecalho_email.h"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace zorv {
namespace {

bool AsciiImprimivel(const std::string& texto) {
    for (unsigned char c : texto)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string Base64(const std::string& bytes) {
    // Four characters for every started group of 3 bytes, plus the NUL that EVP_EncodeBlock
    // appends and leaves out of its count: 45 bytes need 60 + 1.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// Encoded words of at most 45 bytes of text each (60 of base64, within the 75 allowed), cut
// between characters so that no word holds half of one.
std::string PalavrasCodificadas(const std::string& texto) {
    std::string out;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = std::min(texto.size(), inicio + 45);
        // Moves the cut back while it falls on a UTF-8 continuation byte (10xxxxxx). A two-byte
        // letter at offsets 44 and 45 shifts it from 45 to 44, so the letter opens the next word.
        // fim stays above inicio, so the loop also ends on malformed bytes.
        while (fim < texto.size() && fim > inicio + 1 &&
               (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80)
            --fim;
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + Base64(texto.substr(inicio, fim - inicio)) + "?=";
        inicio = fim;
    }
    return out;
}

}  // namespace

void VerificarEnderecoEmail(const std::string& endereco) {
    bool valido = !endereco.empty();
    for (unsigned char c : endereco)
        if (c <= 0x20 || c == 0x7f || std::string_view("<>\",;()[]\\").find(c) != std::string::npos)
            valido = false;
    if (!valido) {
        std::string mostrado;
        for (unsigned char c : endereco) mostrado += c < 0x20 ? ' ' : static_cast<char>(c);
        throw std::invalid_argument("Endereço de email inválido: \"" + mostrado + "\".");
    }
}

std::string TextoCabecalho(const std::string& texto) {
    if (AsciiImprimivel(texto)) return texto;
    std::string limpo = texto;
    for (char& c : limpo)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return PalavrasCodificadas(limpo);
}

std::string EnderecoComNome(const std::string& nome, const std::string& endereco) {
    if (nome.empty()) return "<" + endereco + ">";
    std::string mostrado;
    if (AsciiImprimivel(nome)) {
        mostrado = "\"";
        for (char c : nome) {
            if (c == '"' || c == '\\') mostrado += '\\';
            mostrado += c;
        }
        mostrado += '"';
    } else {
        mostrado = TextoCabecalho(nome);
    }
    return mostrado + " <" + endereco + ">";
}

std::string DataCabecalho(std::chrono::system_clock::time_point quando) {
    using namespace std::chrono;
    static constexpr const char* kDias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // floor, unlike a cast, also puts instants before 1970 on the right day.
    const auto dia = floor<days>(quando);
    const year_month_day data{dia};
    const hh_mm_ss hora{floor<seconds>(quando - dia)};
    // c_encoding counts from Sunday as 0, while months count from 1, hence the - 1.
    return fmt::format("{}, {:02d} {} {} {:02d}:{:02d}:{:02d} +0000",
                       kDias[weekday{dia}.c_encoding()], static_cast<unsigned>(data.day()),
                       kMeses[static_cast<unsigned>(data.month()) - 1],
                       static_cast<int>(data.year()), hora.hours().count(), hora.minutes().count(),
                       hora.seconds().count());
}

}  // namespace zorv
