// The text of the last Z reduction as the report window shows it: identification, counters,
// totals, aliquots, non-fiscal totals, managerial reports and payment forms of the Z data
// record, then the printer's answer as it came.
#pragma once

#include <string>
#include <vector>

namespace zorv {

class TFiscECFDadosRZ;

constexpr char kMsgNenhumaReducaoZ[] = "Nenhuma Redução Z emitida";

// A printer that never issued a Z reports no Z counter (0, or the reset value -1).
bool NenhumaReducaoZ(const TFiscECFDadosRZ& rz);

// One text per line. Values the printer did not report show the record's reset value (-1,
// -1,00, 30/12/1899); the raw answer is split at its own line breaks.
std::vector<std::string> RelatorioUltimaReducaoZ(const TFiscECFDadosRZ& rz,
                                                 const std::string& retorno);

}  // namespace zorv
