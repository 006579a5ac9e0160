// The background build of the name index of a file that has none yet (or an older form):
// a worker thread with its own connection indexes the rows batch by batch, each batch a
// short transaction, with its temporary data on disk and a small page cache, so the window
// keeps answering and the file stays writable by the tills meanwhile. The name search reads
// the indexed rows by their pieces and scans only the rows still waiting. Owned by the
// database object while the file is connected.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace zorv {

class ConstrutorIndiceNomes {
  public:
    // Starts the build on `arquivo` at once. `esperaBloqueioMs`: how long a batch waits for
    // the write lock of another connection before trying again.
    ConstrutorIndiceNomes(std::string arquivo, std::string senha, int esperaBloqueioMs);
    // Stops after the batch in progress (which is kept) and waits for it.
    ~ConstrutorIndiceNomes();
    ConstrutorIndiceNomes(const ConstrutorIndiceNomes&) = delete;
    ConstrutorIndiceNomes& operator=(const ConstrutorIndiceNomes&) = delete;

    bool Terminado() const { return terminado_; }
    // Why the build stopped before its end ("" when it did not).
    std::string Erro() const;
    // Rows indexed so far and rows of PR when the build started, for a progress notice.
    int64_t Indexadas() const { return indexadas_; }
    int64_t Total() const { return total_; }
    // Waits for the end of the build (the tests and the bench).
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
    std::string erro_;
    std::thread thread_;
};

}  // namespace zorv
