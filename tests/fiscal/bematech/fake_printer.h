// A scripted Bematech printer on a pseudo-terminal, for the driver's byte-level tests: it
// records every frame that reaches the master side, checks its checksum on its own, and
// answers with an acknowledge and a reply that each test can script, fault included.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"

namespace zorv::test {

struct RespostaFake {
    std::string ack = "\x06";  // sent right after the frame; "" = silence
    std::string resposta;      // sent after the acknowledge
    int atrasoMs = 0;          // pause before the reply
};

class FakeBematech {
  public:
    explicit FakeBematech(bool estendida);
    ~FakeBematech();
    FakeBematech(const FakeBematech&) = delete;
    FakeBematech& operator=(const FakeBematech&) = delete;

    const std::string& Porta() const { return pty_.SlavePath(); }

    // --- what the printer answers by default (set before the driver talks to it)
    bool estendida;
    std::map<int, std::string> registradores;  // payload bytes; missing: zeros
    std::map<int, int> tamanhos;               // reply length of the registers used
    std::string versaoPlana = "\x02\x50";      // register 1: "0250"
    uint8_t st1 = 0, st2 = 0;
    uint16_t st3 = 0;

    // Per frame: the test's own answer, or nullopt for the default. Runs on the printer's
    // thread; `fs` tells an extended frame.
    std::function<std::optional<RespostaFake>(const std::string& cmd, bool fs)> script;

    RespostaFake Padrao(const std::string& cmd, bool fs) const;
    std::string Fixa(const std::string& dados, bool fs) const;      // payload + status
    std::string Variavel(const std::string& dados, bool fs) const;  // status + payload + ETX

    // --- what arrived
    std::vector<std::string> Frames() const;
    std::vector<std::string> Comandos() const;  // command bytes of each frame
    int ChecksumsErrados() const { return checksumsErrados_; }
    void Limpa();

    static std::string Bcd(const std::string& digitos);  // "0250" → "\x02\x50"

  private:
    void Loop();
    void Trata(const std::string& frame);
    void Escreve(const std::string& bytes);

    PtyPair pty_;
    std::atomic<bool> parar_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> frames_;
    std::atomic<int> checksumsErrados_{0};
};

}  // namespace zorv::test
