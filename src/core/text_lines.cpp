/*
 * Both functions scan a text byte by byte, one collecting its lines and the other building a
 * wrapped copy.
 */
#include "core/text_lines.h"

namespace zorv {

std::vector<std::string> QuebrarLinhas(const std::string& texto) {
    std::vector<std::string> linhas;
    std::string linha;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            linhas.push_back(linha);
            linha.clear();
            // Skipping the LF of a CR LF pair keeps "a\r\nb" from gaining an empty line in the
            // middle.
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            linha += c;
        }
    }
    if (!linha.empty()) linhas.push_back(linha);
    return linhas;
}

std::string QuebrarEmColunas(const std::string& texto, int colunas) {
    if (colunas <= 0) return texto;
    std::string saida;
    int naLinha = 0;
    for (char c : texto) {
        if (c == '\n') {
            saida += c;
            naLinha = 0;
            continue;
        }
        // Breaking only before a further byte turns "abcd" at width 2 into "ab\ncd", with no line
        // feed at the end.
        if (naLinha == colunas) {
            saida += '\n';
            naLinha = 0;
        }
        saida += c;
        ++naLinha;
    }
    return saida;
}

}  // namespace zorv
