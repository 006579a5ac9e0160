// zorvecf-relatorios without its main: reads the settings and the database of the program's
// folder (ZORVECF_HOME), makes the report of the period, prints it and writes the files
// asked for. Returns the exit code: 0 done, 1 bad command line, 2 database or file failure.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "relatorios/relatorio_vendas.h"

namespace zorv::relatorios_cli {

// Draws the report as a PDF file (the windows' drawing; main gives it).
using TGerarPdf = std::function<void(const TRelatorioVendas&, const std::string& arquivo)>;

int Executa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const TGerarPdf& gerarPdf);

}  // namespace zorv::relatorios_cli
