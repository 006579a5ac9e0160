/*
 * Turns the printer's aliquots into text lines for display; with no aliquots the closing rule is
 * the only line.
 */
#include "operacoes_fiscais/consulta_aliquotas.h"

#include <fmt/format.h>

#include "core/number_format.h"
#include "fiscal/ecf.h"

namespace zorv {

std::vector<std::string> ListagemAliquotas(const TFiscECFAliquotas& aliquotas) {
    std::vector<std::string> linhas;
    for (int i = 0; i < aliquotas.Count(); ++i) {
        const TFiscECFAliquota& a = aliquotas[i];
        // The sequence is padded to two digits, so 1 shows as 01.
        linhas.push_back(fmt::format("Aliquota: {:02} Indice: {} -> {} Tipo: {}", a.Sequencia,
                                     a.Indice, FloatToStr(a.Aliquota), a.Tipo()));
    }
    linhas.emplace_back(33, '-');
    return linhas;
}

}  // namespace zorv
