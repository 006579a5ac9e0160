// The rows of one sale in the sales table VD: stored together, in one transaction, before the
// document is printed, and removed together when the printing failed, so a sale is never
// half-stored and a retry stores it once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv {

class TDM1;

struct TLinhaVenda {
    std::string Codigo1, Nome, Unidade, Qtde, PrcoUntr, PrcoTotl;
};

// Appends one VD row per line (operator, the same date and time on all, CODIGO2 empty), all
// or none: a failure at any row rolls back the rows before it and is raised. Returns the
// identities of the stored rows.
std::vector<int64_t> GravarLinhasVenda(TDM1& dm, const std::string& usuario, TDateTime momento,
                                       const std::vector<TLinhaVenda>& linhas);

// Removes the rows stored by GravarLinhasVenda, all or none.
void ApagarLinhasVenda(TDM1& dm, const std::vector<int64_t>& ids);

}  // namespace zorv
