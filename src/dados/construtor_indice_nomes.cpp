#include "dados/construtor_indice_nomes.h"

#include <algorithm>
#include <chrono>

#include "engines/database_error.h"
#include "dados/indice_nomes.h"
#include "engines/sql_statement.h"
#include "engines/text_functions.h"

namespace zorv {
namespace {

// A small page cache: the batches write at the end of the index and read each row once.
constexpr char kPreparo[] = "PRAGMA cache_size = -8192; PRAGMA temp_store = FILE";
// Between two batches the window's own writes take the lock first.
constexpr int kPausaEntreLotesMs = 2;
constexpr int kPausaAposBloqueioMs = 200;
constexpr int kMaximoFalhasSeguidas = 50;

// Waits for another connection's lock a millisecond at a time, `dados` pointing to the
// longest wait in milliseconds. While a batch waits to commit it keeps new readers out of
// the file, so it must take the file the moment the window's statement ends, not after one
// of the engine's longer sleeps.
int EsperarBloqueio(void* dados, int tentativas) {
    if (tentativas >= *static_cast<const int*>(dados)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

ConstrutorIndiceNomes::ConstrutorIndiceNomes(std::string arquivo, std::string senha,
                                             int esperaBloqueioMs)
    : arquivo_(std::move(arquivo)), senha_(std::move(senha)), esperaBloqueioMs_(esperaBloqueioMs) {
    thread_ = std::thread([this] { Executar(); });
}

ConstrutorIndiceNomes::~ConstrutorIndiceNomes() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    sinal_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string ConstrutorIndiceNomes::Erro() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return erro_;
}

void ConstrutorIndiceNomes::Avisar() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        pedido_ = true;
    }
    sinal_.notify_all();
}

bool ConstrutorIndiceNomes::Ocioso() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return terminado_ || (ocioso_ && !pedido_);
}

void ConstrutorIndiceNomes::Esperar() {
    std::unique_lock<std::mutex> trava(mutex_);
    sinal_.wait(trava, [this] { return terminado_ || (ocioso_ && !pedido_); });
}

// True when asked to stop meanwhile.
bool ConstrutorIndiceNomes::Pausar(int ms) {
    std::unique_lock<std::mutex> trava(mutex_);
    return sinal_.wait_for(trava, std::chrono::milliseconds(ms), [this] { return parar_.load(); });
}

void ConstrutorIndiceNomes::Executar() {
    try {
        sql::Connection conexao(sql::OpenKeyed(arquivo_, senha_, false));
        sqlite3* db = conexao.get();
        sqlite3_busy_handler(db, EsperarBloqueio, &esperaBloqueioMs_);
        sql::Exec(db, kPreparo);
        RegisterTextFunctions(db);
        int falhasSeguidas = 0;
        for (;;) {
            {
                std::lock_guard<std::mutex> trava(mutex_);
                if (parar_) break;
                pedido_ = false;
            }
            int64_t feitas = 0;
            try {
                auto contar = [&] {
                    const EstadoIndiceNomes estado = LerEstadoIndiceNomes(db);
                    indexadas_ = estado.existe ? std::min(estado.ate, estado.maiorId) : 0;
                    total_ = estado.maiorId + estado.sujas;
                };
                contar();
                CriarIndiceNomes(db);
                // The rows written since first: the search reads each of them by itself.
                feitas = IndexarSujas(db);
                if (feitas == 0) feitas = IndexarProximoLote(db);
                contar();
                falhasSeguidas = 0;
            } catch (const EDatabaseError&) {
                // Mostly another connection keeping the write lock past the wait: try again
                // later, and give up on a failure that persists.
                if (++falhasSeguidas >= kMaximoFalhasSeguidas) throw;
                if (Pausar(kPausaAposBloqueioMs)) break;
                continue;
            }
            if (feitas > 0) {
                if (Pausar(kPausaEntreLotesMs)) break;
                continue;
            }
            std::unique_lock<std::mutex> trava(mutex_);
            ocioso_ = true;
            sinal_.notify_all();
            sinal_.wait(trava, [this] { return pedido_ || parar_.load(); });
            ocioso_ = false;
        }
    } catch (const std::exception& e) {
        std::lock_guard<std::mutex> trava(mutex_);
        erro_ = e.what();
    }
    {
        std::lock_guard<std::mutex> trava(mutex_);
        terminado_ = true;
    }
    sinal_.notify_all();
}

}  // namespace zorv
