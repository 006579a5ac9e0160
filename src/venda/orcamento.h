// The non-fiscal "ORÇAMENTO" receipt laid out as text lines of a 40-column page: the shop's
// header, the items, the totals and the closing line. Printed by the sale screen when no
// fiscal printer is in use; the drawing itself lives with the windows.
#pragma once

#include <string>
#include <vector>

#include "configuracao/secao_config.h"
#include "core/date_time.h"
#include "venda/fabricante.h"
#include "venda/venda_em_curso.h"

namespace zorv {

constexpr int kColunasOrcamento = 40;
constexpr char kTituloOrcamento[] = "Cupom Não Fiscal";  // preview window and document

struct TOrcamento {
    // Line 1 first, each as UTF-8 text without trailing blanks; a long item description
    // may run past column 40.
    std::vector<std::string> Linhas;
    int ComprimentoPagina = 0;  // lines: the page ends right after the last line
    std::string Numero;         // the receipt number of line 8
};

// Last digit of the year, month, day, hour, minutes and seconds: 14/12/2026 15:48:34 gives
// "61214154834".
std::string NumeroOrcamento(TDateTime agora);

// The receipt of the sale on the screen at the moment `agora`.
TOrcamento MontarOrcamento(const TMainSettings& settings, const std::vector<ItemVenda>& itens,
                           const TotaisVenda& totais, TDateTime agora);

}  // namespace zorv
