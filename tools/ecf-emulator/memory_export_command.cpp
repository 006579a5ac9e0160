// The emulator's own command for the tree's maker's library: the whole memory of the printer
// (identity, counters, tables, every document with its printed lines, every Z reduction) as
// one JSON text, handed over in pieces because a reply has to stay small.
#include <nlohmann/json.hpp>

#include "ecf-emulator/command_table.h"
#include "ecf-emulator/fiscal_printer.h"
#include "ecf-emulator/fiscal_state_json.h"

namespace zorv::emulator {

// Parameter: the offset of the piece, 8 digits. Reply: up to kPedacoEntregaMemoria bytes of
// {"modelo": subModel, "memoria": <the state file's JSON>} from that offset; empty past its
// end. JSON escapes control characters, so no ETX can appear inside a piece.
std::string FiscalPrinter::EntregaMemoria(Params& p) {
    const int64_t inicio = p.TakeNumber(8);
    p.End();
    nlohmann::json texto = {{"modelo", model_.subModel},
                            {"memoria", nlohmann::json::parse(StateToJson(state_))}};
    const std::string tudo = texto.dump();
    if (static_cast<size_t>(inicio) >= tudo.size()) return {};
    return tudo.substr(static_cast<size_t>(inicio), kPedacoEntregaMemoria);
}

}  // namespace zorv::emulator
