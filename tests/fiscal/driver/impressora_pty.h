// A make-believe printer on a pseudo-terminal for the driver tests: the device opens the
// slave by its /dev/pts path, a thread on the master side collects each command (up to its
// ETX) and answers what the test's script returns for it.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"

namespace zorv::test {

class ImpressoraPty {
  public:
    // The answer to a command; empty: silence.
    using Script = std::function<std::string(const std::string& comando)>;

    explicit ImpressoraPty(Script script);
    ~ImpressoraPty();
    ImpressoraPty(const ImpressoraPty&) = delete;
    ImpressoraPty& operator=(const ImpressoraPty&) = delete;

    const std::string& Porta() const { return pty_.SlavePath(); }
    void Escreve(const std::string& bytes);  // unasked bytes, as the printer
    std::vector<std::string> Recebidos();    // the commands received so far

  private:
    void Loop();

    Script script_;
    PtyPair pty_;
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::vector<std::string> recebidos_;
    std::thread thread_;
};

}  // namespace zorv::test
