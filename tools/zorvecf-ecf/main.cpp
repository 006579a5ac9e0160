// zorvecf-ecf: drives the fiscal printer from the command line, one operation per run.
#include <iostream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "zorvecf-ecf/cli_comandos.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const zorv::SystemClock relogio;
    const zorv::SteadyMonotonicClock relogioMonotonico;
    return zorv::cli::Executa(args, std::cout, std::cerr, relogio, relogioMonotonico);
}
