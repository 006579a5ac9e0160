// The report of a period and its list of sales computed on a worker thread with a connection
// of its own to the program's database (the same file or server, with the same settings), so
// the window that asked keeps answering while a month is summed. A request made while another
// waits replaces it; each result carries the number of its request, so the asker drops the
// result of one it has since superseded.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "relatorios/lista_vendas.h"
#include "relatorios/relatorio_vendas.h"

namespace zorv {

class TDatabase;

struct TResultadoRelatorio {
    long long Pedido = 0;
    TPeriodoRelatorio Periodo;
    TRelatorioVendas Relatorio;
    std::vector<TVendaListada> Vendas;
    std::string Erro;  // the engine's message; empty when computed
};

class TCalculoRelatorios {
  public:
    // `entregar` runs on the worker thread with each result. The settings of `banco` (which
    // must have connected once, so that its password is known) are copied now.
    TCalculoRelatorios(const TDatabase& banco, std::function<void(TResultadoRelatorio)> entregar);
    // Stops after the request under way, whose result is then not delivered, and waits.
    ~TCalculoRelatorios();
    TCalculoRelatorios(const TCalculoRelatorios&) = delete;
    TCalculoRelatorios& operator=(const TCalculoRelatorios&) = delete;

    // Asks for `periodo`; the number of this request (1, 2, …).
    long long Pedir(const TPeriodoRelatorio& periodo);

  private:
    void Executar();

    std::unique_ptr<TDatabase> banco_;  // used by the worker only
    std::function<void(TResultadoRelatorio)> entregar_;
    std::mutex mutex_;
    std::condition_variable sinal_;
    std::optional<std::pair<long long, TPeriodoRelatorio>> pendente_;
    long long pedidos_ = 0;
    bool parar_ = false;
    std::thread thread_;
};

}  // namespace zorv
