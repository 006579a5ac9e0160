// Runs zorvecf-ecf in-process, collecting its exit status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "zorvecf-ecf/cli_comandos.h"

namespace zorv::cli {

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

// The tool reads the machine's time, as when run from the shell, unless a test hands in the
// monotonic clock of its deadlines.
inline Execucao Roda(const std::vector<std::string>& args,
                     const MonotonicClock* relogioMonotonico = nullptr) {
    static const SystemClock relogio;
    static const SteadyMonotonicClock constante;
    std::ostringstream out, err;
    Execucao e;
    e.codigo = Executa(args, out, err, relogio, relogioMonotonico ? *relogioMonotonico : constante);
    e.saida = out.str();
    e.erro = err.str();
    return e;
}

}  // namespace zorv::cli
