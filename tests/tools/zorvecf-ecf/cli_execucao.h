// Runs zorvecf-ecf in-process, collecting its exit status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "zorvecf-ecf/cli_comandos.h"

namespace zorv::cli {

struct Execucao {
    int codigo = -1;
    std::string saida, erro;
};

inline Execucao Roda(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Execucao e;
    e.codigo = Executa(args, out, err);
    e.saida = out.str();
    e.erro = err.str();
    return e;
}

}  // namespace zorv::cli
