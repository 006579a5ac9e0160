// The rows of one sale in the sales table VD, stored in one transaction that stays open while
// the document prints: they reach the file together when it printed, and not at all when it
// failed or the program or the machine went down half-way. A retry stores them once. On a
// server whose connection went down while the document printed (the transaction went with
// it, nothing stored), the confirmation writes them again on a new connection, once.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv {

class TDM1;

struct TLinhaVenda {
    std::string Codigo1, Nome, Unidade, Qtde, PrcoUntr, PrcoTotl;
};

class TLinhasVendaPendentes {
  public:
    // Appends one VD row per line (operator, the same date and time on all, CODIGO2 empty)
    // inside a transaction of its own; a failure at any row takes them all back and is raised.
    TLinhasVendaPendentes(TDM1& dm, const std::string& usuario, TDateTime momento,
                          const std::vector<TLinhaVenda>& linhas);
    ~TLinhasVendaPendentes();  // takes the rows back unless confirmed
    TLinhasVendaPendentes(const TLinhasVendaPendentes&) = delete;
    TLinhasVendaPendentes& operator=(const TLinhasVendaPendentes&) = delete;

    // The document printed: the rows are committed. Raises when the engine refuses, or when
    // the server cannot take them again after a lost connection.
    void Confirmar();
    // The document did not print: the rows go.
    void Desfazer();

  private:
    void Gravar();

    TDM1& dm_;
    std::string usuario_;
    TDateTime momento_;
    std::vector<TLinhaVenda> linhas_;
    bool aberta_ = false;
};

}  // namespace zorv
