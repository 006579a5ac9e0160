// zorv-ecf-emulator: a Bematech fiscal printer on a pseudo-terminal or a TCP port, in the
// foreground until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>

#include "core/clock.h"
#include "ecf-emulator/emulator.h"

namespace {
// Set by the signal handler and handed to Run as the request to stop.
std::atomic<bool> gStop{false};
void OnSignal(int) {
    gStop = true;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace zorv::emulator;
    try {
        EmulatorOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        auto errors = [](const std::string& text) { std::cerr << text << std::endl; };
        EmulatorServer::Log trace;
        if (options.verbose) trace = errors;
        const zorv::SystemClock relogio;
        Emulator emulator(options, relogio, errors, trace);
        // The handlers go in after construction; until then a signal does not set gStop.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // endl flushes, so a program reading through a pipe gets this line before Run starts.
        std::cout << emulator.Where() << std::endl;
        emulator.Run(gStop);
        return 0;
    } catch (const std::invalid_argument& e) {
        // A bad argument exits with 2, other exceptions with 1; this catch stays first because
        // invalid_argument is itself a std::exception.
        std::cerr << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
