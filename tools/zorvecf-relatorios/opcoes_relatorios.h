// The command line of zorvecf-relatorios: --de DD/MM/AAAA --ate DD/MM/AAAA [--csv ARQ]
// [--pdf ARQ].
#pragma once

#include <string>
#include <vector>

#include "relatorios/periodo_relatorio.h"

namespace zorv::relatorios_cli {

struct TOpcoes {
    TPeriodoRelatorio Periodo;
    std::string ArquivoCsv, ArquivoPdf;
};

constexpr char kUso[] =
    "Uso: zorvecf-relatorios --de DD/MM/AAAA --ate DD/MM/AAAA [--csv ARQUIVO] [--pdf ARQUIVO]";

// Raises std::invalid_argument with a Portuguese message on anything else.
TOpcoes LerOpcoes(const std::vector<std::string>& args);

}  // namespace zorv::relatorios_cli
