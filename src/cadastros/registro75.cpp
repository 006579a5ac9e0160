#include "cadastros/registro75.h"

#include <algorithm>

#include "core/text_codec.h"
#include "core/trim.h"

namespace zorv {
namespace {

// Columns of register 75 (1-based, inclusive) that the import reads.
constexpr size_t kInicioNome = 41, kFimNome = 93;
constexpr size_t kInicioUnidade = 94, kFimUnidade = 99;

std::string Colunas(const std::string& linha, size_t inicio, size_t fim) {
    return linha.substr(inicio - 1, fim - inicio + 1);
}

// The C0 controls and DEL; the other cp1252 bytes are letters or signs.
bool TemControle(const std::string& texto) {
    return std::any_of(texto.begin(), texto.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

std::optional<ProdutoRegistro75> LerRegistro75(const std::string& linha) {
    if (linha.size() != kTamanhoRegistro75 || linha.compare(0, 2, "75") != 0) return std::nullopt;
    const std::string nome = Colunas(linha, kInicioNome, kFimNome);
    const std::string unidade = Colunas(linha, kInicioUnidade, kFimUnidade);
    if (TemControle(nome) || TemControle(unidade)) return std::nullopt;
    ProdutoRegistro75 produto;
    produto.nome = Cp1252ToUtf8(TrimDireita(nome, " "));
    if (produto.nome.empty()) return std::nullopt;
    produto.unidade = Cp1252ToUtf8(Trim(unidade, " "));
    return produto;
}

}  // namespace zorv
