// The printer emulator serving on a thread of the test, reached over its pseudo-terminal by
// the component with the Bematech driver; its fiscal memory and paper in a scratch folder.
#pragma once

#include <memory>
#include <string>

#include "core/clock.h"
#include "ecf-emulator/emulator_thread.h"
#include "support/scratch_dir.h"

namespace zorv::test {

class EmulatorRun {
  public:
    explicit EmulatorRun(const std::string& modelo)
        : clock(EncodeDateTime(DateParts{2024, 3, 11, 10, 0, 0})) {
        options.model = modelo;
        options.state = dir.File("state.json");
        options.paper = dir.File("paper.txt");
        options.printMs = 20;
        thread = std::make_unique<emulator::EmulatorThread>(options, clock);
    }

    std::string Porta() const { return thread->DevicePath(); }
    std::string Papel() const { return dir.Read("paper.txt"); }
    emulator::Faults& Faults() { return thread->faults(); }

    FixedClock clock;
    ScratchDir dir;
    emulator::EmulatorOptions options;
    std::unique_ptr<emulator::EmulatorThread> thread;
};

}  // namespace zorv::test
