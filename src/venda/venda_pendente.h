// The sale another program leaves waiting in the hand-over tables ECF1 (header, first row
// only) and ECF2 (items, in table order), read at the first show of the sale screen after
// the database is re-opened on the configured file. The tables are only read, never changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "venda/venda_em_curso.h"

namespace zorv {

class TDM1;
class UIServices;

struct VendaPendente {
    std::string CPFCNPJ;
    bool AVista = true;  // VISTA_PRAZ "V"; any other value is a term sale
    double TotalGeral = 0, Desconto = 0, VlrLiquido = 0, VlrPago = 0;
    std::vector<ItemVenda> Itens;  // display texts of the ECF2 fields, unchanged
};

// Opens ECF1 and ECF2 and reads the pending sale. With ECF1 empty there is none and the two
// tables stay open. Otherwise the hourglass of `ui` is up while the rows are read, and the
// tables are closed afterwards, also when the reading fails. Engine errors are raised.
std::optional<VendaPendente> LerVendaPendente(TDM1& dm, UIServices& ui);

// Puts the pending sale into `venda` exactly as stored: its rows appended unchanged, the four
// closing values taken as they are, nothing recalculated. A value beyond the range of money
// raises std::out_of_range and leaves `venda` as it was.
void ColocarVendaPendente(const VendaPendente& pendente, TVendaEmCurso& venda);

}  // namespace zorv
