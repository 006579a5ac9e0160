// One emulated printer put together from its options: model, fiscal memory (loaded from the
// state file), paper, faults, transport and serving loop. The program runs one; tests run one
// on a thread and talk to it through its pseudo-terminal or TCP port.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/clock.h"
#include "ecf-emulator/emulator_options.h"
#include "ecf-emulator/emulator_server.h"
#include "ecf-emulator/faults.h"
#include "ecf-emulator/fiscal_printer.h"
#include "ecf-emulator/paper_printer.h"
#include "ecf-emulator/transport.h"

namespace zorv::emulator {

class Emulator {
  public:
    // Throws std::runtime_error or std::invalid_argument (Portuguese messages) when the state
    // file is unreadable or the transport cannot be opened.
    Emulator(const EmulatorOptions& options, const Clock& clock, EmulatorServer::Log errors = {},
             EmulatorServer::Log trace = {});
    ~Emulator();

    void Run(const std::atomic<bool>& stop) { server_->Run(stop); }
    // The line printed at start: where the host reaches the printer.
    std::string Where() const;

    Transport& transport() { return *transport_; }
    FiscalPrinter& printer() { return *printer_; }
    Faults& faults() { return faults_; }

  private:
    const PrinterModel& model_;
    Faults faults_;
    std::unique_ptr<PaperPrinter> paper_;
    std::unique_ptr<FiscalPrinter> printer_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<EmulatorServer> server_;
};

}  // namespace zorv::emulator
