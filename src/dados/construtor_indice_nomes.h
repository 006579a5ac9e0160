// The background upkeep of the name index: a worker thread with its own connection builds
// the index of a file that has none yet (or an older form), indexes the rows written since
// (by this program or another one) and then waits to be told of more, each batch a short
// transaction, with its temporary data on disk and a small page cache, so the window keeps
// answering and the file stays writable by the tills meanwhile. The name search reads the
// indexed rows by their pieces and the waiting ones by themselves. Owned by the database
// object while the file is connected.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "dados/indice_nomes.h"

namespace zorv {

class ConstrutorIndiceNomes {
  public:
    // Starts at once on `arquivo`. `esperaBloqueioMs`: how long a batch waits for the write
    // lock of another connection before trying again.
    ConstrutorIndiceNomes(std::string arquivo, std::string senha, int esperaBloqueioMs);
    // Stops after the batch in progress (which is kept) and waits for it.
    ~ConstrutorIndiceNomes();
    ConstrutorIndiceNomes(const ConstrutorIndiceNomes&) = delete;
    ConstrutorIndiceNomes& operator=(const ConstrutorIndiceNomes&) = delete;

    // Rows wait for the index again: the worker looks once more.
    void Avisar();
    // Nothing left to index when the worker last looked and nothing told since, or the
    // worker stopped.
    bool Ocioso() const;
    // Whether the worker stopped for good (an error that persisted).
    bool Terminado() const { return terminado_; }
    // Why the worker stopped ("" when it did not).
    std::string Erro() const;
    // Rows indexed so far and rows to index (those of PR and those written since they were
    // indexed), as the worker last counted them, for a progress notice.
    int64_t Indexadas() const { return indexadas_; }
    int64_t Total() const { return total_; }
    // Whether many rows wait for the index (its build is under way), not a few written lately.
    bool Construindo() const { return !Ocioso() && Total() - Indexadas() > kLinhasPorLoteIndice; }
    // Waits until the worker is idle (the tests and the bench).
    void Esperar();

  private:
    void Executar();
    bool Pausar(int ms);

    std::string arquivo_, senha_;
    int esperaBloqueioMs_;
    std::atomic<bool> parar_{false}, terminado_{false};
    std::atomic<int64_t> indexadas_{0}, total_{0};
    mutable std::mutex mutex_;
    std::condition_variable sinal_;
    bool pedido_ = true;   // told of rows since the worker last looked
    bool ocioso_ = false;  // waiting to be told
    std::string erro_;
    std::thread thread_;
};

}  // namespace zorv
