// What zorvecf-ecf does: configures the printer component from the options, activates it,
// runs the one command and writes the results in Portuguese.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "fiscal/ecf.h"
#include "zorvecf-ecf/cli_opcoes.h"

namespace zorv::cli {

// The whole program: 0 done, 1 the printer or the component refused (its message on
// `err`), 2 a wrong command line. The printer's dates and log lines read `relogio`, its
// deadlines `relogioMonotonico`.
int Executa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Clock& relogio, const MonotonicClock& relogioMonotonico);

// Sets model, port, time-out and log, and turns off everything that would wait for a person.
void ConfiguraECF(TFiscECF& ecf, const OpcoesCLI& o);

// What a run of `cupom` had done when it failed: whether it had asked the printer to open
// the coupon, and the printer's COO before that.
struct CupomEmCurso {
    bool Iniciado = false;
    std::string COOAntes;
    std::string Aviso;  // a done coupon whose number could not be read afterwards
};

// Runs the command on an active component; `cupom` keeps in `emCurso` how far it got.
void ExecutaComando(TFiscECF& ecf, const OpcoesCLI& o, std::ostream& out, CupomEmCurso& emCurso);

// After a failure of `cupom` once the coupon was asked for: what the printer says about it,
// as advice that is true — open (and how to cancel it), issued, never issued, or unknown
// (how to check it) when the printer cannot be asked.
std::string ConselhoAposFalha(TFiscECF& ecf, const CupomEmCurso& emCurso);

std::string EstadoTexto(TFiscECFEstado estado);
TFiscECFModelo LeModelo(const std::string& nome);  // std::invalid_argument when unknown

}  // namespace zorv::cli
