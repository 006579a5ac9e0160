// libFuzzer target: the lines of a Sintegra file read by the product import. A product read
// comes from a register 75 line of 126 characters and has a name in valid UTF-8 without
// trailing spaces or control characters and a unit of at most six characters without blanks
// at its ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text_codec.h"
#include "cadastros/registro75.h"

namespace {

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

void ConfereLinha(const std::string& linha) {
    const std::optional<zorv::ProdutoRegistro75> produto = zorv::LerRegistro75(linha);
    if (!produto) return;
    Confere(linha.starts_with("75") && linha.size() == zorv::kTamanhoRegistro75);
    Confere(!produto->nome.empty() && produto->nome.back() != ' ');
    Confere(zorv::IsValidUtf8(produto->nome) && zorv::IsValidUtf8(produto->unidade));
    Confere(zorv::Utf8Length(produto->nome) <= 53 && zorv::Utf8Length(produto->unidade) <= 6);
    for (const std::string* texto : {&produto->nome, &produto->unidade})
        for (char c : *texto) Confere(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    Confere(produto->unidade.empty() ||
            (produto->unidade.front() != ' ' && produto->unidade.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view texto(reinterpret_cast<const char*>(data), size);
    while (!texto.empty()) {
        size_t fim = texto.find('\n');
        std::string linha(texto.substr(0, fim));
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        ConfereLinha(linha);
        texto.remove_prefix(fim == std::string_view::npos ? texto.size() : fim + 1);
    }
    return 0;
}
