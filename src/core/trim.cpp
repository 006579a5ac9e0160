/*
 * Finds the first and last bytes outside the given blanks and cuts there; the view version shares
 * the caller's buffer, the others return copies.
 */
#include "core/trim.h"

namespace zorv {

std::string_view TrimView(std::string_view texto, std::string_view brancos) {
    const size_t inicio = texto.find_first_not_of(brancos);
    // An empty or all-blank text ends here, since npos as a start would make substr throw.
    if (inicio == std::string_view::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(brancos) - inicio + 1);
}

std::string Trim(std::string_view texto, std::string_view brancos) {
    return std::string(TrimView(texto, brancos));
}

std::string TrimDireita(std::string_view texto, std::string_view brancos) {
    const size_t fim = texto.find_last_not_of(brancos);
    return std::string(texto.substr(0, fim == std::string_view::npos ? 0 : fim + 1));
}

}  // namespace zorv
