/*
 * Runs reports on one worker thread with a private connection. Pedir leaves the period in a single
 * slot and wakes the thread; Executar takes it, computes without holding the lock and hands the
 * outcome to the callback. mutex_ guards the slot, the counter and the stop flag, which the
 * threads share.
 */
#include "relatorios/calculo_relatorios.h"

#include <exception>

#include "dados/database.h"

namespace zorv {

TCalculoRelatorios::TCalculoRelatorios(const TDatabase& banco,
                                       std::function<void(TResultadoRelatorio)> entregar)
    : banco_(std::make_unique<TDatabase>()), entregar_(std::move(entregar)) {
    banco_->SetDatabaseFileName(banco.DatabaseFileName());
    banco_->SetPassword(banco.Password());
    banco_->SetMultiUser(banco.MultiUser());
    banco_->SetServidor(banco.Servidor());
    banco_->ApplicationId = banco.ApplicationId;
    banco_->ConstruirIndiceNomes = false;  // the reports search no names
    // Started last, once the members and copied settings that Executar reads are in place.
    thread_ = std::thread([this] { Executar(); });
}

TCalculoRelatorios::~TCalculoRelatorios() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    sinal_.notify_one();
    thread_.join();
}

long long TCalculoRelatorios::Pedir(const TPeriodoRelatorio& periodo) {
    long long numero;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        numero = ++pedidos_;
        pendente_ = {numero, periodo};
    }
    sinal_.notify_one();
    return numero;
}

void TCalculoRelatorios::Executar() {
    for (;;) {
        TResultadoRelatorio r;
        {
            std::unique_lock<std::mutex> trava(mutex_);
            sinal_.wait(trava, [this] { return parar_ || pendente_; });
            // Stopping is tested before the slot is read, so a request still waiting at
            // destruction is dropped.
            if (parar_) break;
            r.Pedido = pendente_->first;
            r.Periodo = pendente_->second;
            pendente_.reset();
        }
        try {
            TMotorBanco& motor = banco_->Motor();  // connected at the first request
            r.Relatorio = GerarRelatorioVendas(motor, r.Periodo);
            r.Vendas = ListarVendas(motor, r.Periodo);
        } catch (const std::exception& e) {
            // A failure travels as text in the result, and the loop goes on to serve later
            // requests.
            r.Erro = e.what();
        }
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (parar_) break;
        }
        // Called with the mutex released, so the callback may call Pedir without a deadlock.
        entregar_(std::move(r));
    }
    try {
        banco_->Close();
    } catch (const std::exception&) {  // closing a read-only connection loses nothing
    }
}

}  // namespace zorv
