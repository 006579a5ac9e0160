/*
 * Cuts the fixed-width line by byte position and only then converts each piece to UTF-8, where one
 * character may take several bytes and would shift the columns.
 */
#include "data/registro75.h"

#include "core/text_codec.h"

namespace zorv {
namespace {

// Columns of register 75 (1-based, inclusive) that the import reads.
constexpr size_t kInicioNome = 41, kFimNome = 93;
constexpr size_t kInicioUnidade = 94, kFimUnidade = 99;

// A short line gives what it has: with 95 bytes, the unit is columns 94 and 95.
std::string Colunas(const std::string& linha, size_t inicio, size_t fim) {
    if (linha.size() < inicio) return "";
    return linha.substr(inicio - 1, fim - inicio + 1);
}

// With only spaces, npos + 1 wraps to 0 and the whole text goes.
std::string SemEspacosAFinal(std::string texto) {
    texto.erase(texto.find_last_not_of(' ') + 1);
    return texto;
}

}  // namespace

std::optional<ProdutoRegistro75> LerRegistro75(const std::string& linha) {
    if (linha.compare(0, 2, "75") != 0) return std::nullopt;
    ProdutoRegistro75 produto;
    produto.nome = Cp1252ToUtf8(SemEspacosAFinal(Colunas(linha, kInicioNome, kFimNome)));
    if (produto.nome.empty()) return std::nullopt;
    produto.unidade = Cp1252ToUtf8(Colunas(linha, kInicioUnidade, kFimUnidade));
    return produto;
}

}  // namespace zorv
