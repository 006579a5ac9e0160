/*
 * Plays a scripted printer on the master side of a pseudo-terminal: one thread gathers bytes up to
 * an ETX, records the command and writes back the script's answer.
 */
#include "fiscal/driver/impressora_pty.h"

namespace zorv::test {

ImpressoraPty::ImpressoraPty(Script script) : script_(std::move(script)) {
    thread_ = std::thread([this] { Loop(); });
}

ImpressoraPty::~ImpressoraPty() {
    // The flag has to be set before the join, since Loop ends only when it sees it.
    parar_ = true;
    thread_.join();
}

void ImpressoraPty::Escreve(const std::string& bytes) {
    pty_.Write(bytes);
}

std::vector<std::string> ImpressoraPty::Recebidos() {
    std::lock_guard<std::mutex> lock(mutex_);
    return recebidos_;
}

void ImpressoraPty::Loop() {
    std::string pendente;
    while (!parar_) {
        pendente += pty_.Read(0, 20);
        size_t fim;
        // One read may bring several commands or part of one; an unfinished tail waits in
        // pendente.
        while ((fim = pendente.find('\x03')) != std::string::npos) {
            std::string comando = pendente.substr(0, fim + 1);
            pendente.erase(0, fim + 1);
            {
                // The lock is released before the script runs, so a script may call Recebidos().
                std::lock_guard<std::mutex> lock(mutex_);
                recebidos_.push_back(comando);
            }
            std::string resposta = script_(comando);
            if (!resposta.empty()) Escreve(resposta);
        }
    }
}

}  // namespace zorv::test
