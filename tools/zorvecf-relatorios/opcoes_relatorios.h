// The command line of zorvecf-relatorios: --de DD/MM/AAAA --ate DD/MM/AAAA [--csv ARQ]
// [--pdf ARQ] [--conferir].
#pragma once

#include <string>
#include <vector>

#include "relatorios/periodo_relatorio.h"

namespace zorv::relatorios_cli {

struct TOpcoes {
    TPeriodoRelatorio Periodo;
    std::string ArquivoCsv, ArquivoPdf;
    bool Conferir = false;  // check the printer's days within the period
};

constexpr char kUso[] =
    "Uso: zorvecf-relatorios --de DD/MM/AAAA --ate DD/MM/AAAA [--csv ARQUIVO] [--pdf ARQUIVO] "
    "[--conferir]";

// Raises std::invalid_argument with a Portuguese message on anything else.
TOpcoes LerOpcoes(const std::vector<std::string>& args);

}  // namespace zorv::relatorios_cli
