// What zorvecf-ecf does: configures the printer component from the options, activates it,
// runs the one command and writes the results in Portuguese.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "fiscal/driver/fisc_ecf_tipos.h"
#include "zorvecf-ecf/cli_opcoes.h"

namespace zorv {
class TFiscECF;
}

namespace zorv::cli {

// The whole program: 0 done, 1 the printer or the component refused (its message on
// `err`), 2 a wrong command line.
int Executa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Sets model, port, time-out and log, and turns off everything that would wait for a person.
void ConfiguraECF(TFiscECF& ecf, const OpcoesCLI& o);

// Runs the command on an active component. `cupomAberto` tells, after a failure, that a
// coupon was opened by this run and may still be open.
void ExecutaComando(TFiscECF& ecf, const OpcoesCLI& o, std::ostream& out, bool& cupomAberto);

std::string EstadoTexto(TFiscECFEstado estado);
TFiscECFModelo LeModelo(const std::string& nome);  // std::invalid_argument when unknown

}  // namespace zorv::cli
