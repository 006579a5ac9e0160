// One emulated printer serving on a thread of its own, for tests that drive a host (the
// driver, the program) against it: build it, open `DevicePath()`, and let the destructor stop it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/clock.h"
#include "ecf-emulator/emulator.h"

namespace zorv::emulator {

class EmulatorThread {
  public:
    // Throws like Emulator when the state file or the transport cannot be opened.
    EmulatorThread(const EmulatorOptions& options, const Clock& clock,
                   EmulatorServer::Log errors = {});
    ~EmulatorThread();
    EmulatorThread(const EmulatorThread&) = delete;
    EmulatorThread& operator=(const EmulatorThread&) = delete;

    // The device a host opens: the link when one was asked for, else the pseudo-terminal's
    // slave; empty on TCP (see TcpPort).
    std::string DevicePath() const;
    int TcpPort() const;  // 0 on a pseudo-terminal

    Emulator& emulator() { return *emulator_; }
    Faults& faults() { return emulator_->faults(); }

  private:
    std::unique_ptr<Emulator> emulator_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zorv::emulator
