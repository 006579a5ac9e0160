/*
 * Turns a set of options into one working printer: it loads the fiscal state, wires paper,
 * printer, faults and transport together, and hands them to the server. The server works on
 * references to the printer, transport and faults, so they are built before it and, being declared
 * earlier in the class, outlive it.
 */
#include "ecf-emulator/emulator.h"

#include "ecf-emulator/fiscal_state_json.h"
#include "ecf-emulator/pty_transport.h"
#include "ecf-emulator/tcp_transport.h"

namespace zorv::emulator {

// options.model must be a name FindModel knows, since the result is dereferenced here;
// ParseOptions refuses the others.
Emulator::Emulator(const EmulatorOptions& options, const Clock& clock, EmulatorServer::Log errors,
                   EmulatorServer::Log trace)
    : model_(*FindModel(options.model)) {
    FiscalState fresh = DefaultState(model_.serial);
    FiscalState state = options.state.empty() ? fresh : LoadState(options.state, fresh);
    paper_ = std::make_unique<PaperPrinter>(options.paper);
    printer_ =
        std::make_unique<FiscalPrinter>(model_, std::move(state), clock, *paper_, options.state);
    printer_->Save();  // a new state file exists from the start
    faults_.SetNak(options.nak);
    faults_.SetIgnore(options.ignore);
    faults_.SetGarbage(options.garbage);
    faults_.SetCut(options.cut);
    faults_.SetSlowMs(options.slowMs);
    faults_.SetPaperLow(options.paperLow);
    faults_.SetPaperOut(options.paperOut);
    // No frame has arrived yet, so K counts from the first one the host sends: "3 nak" refuses the
    // third.
    for (const std::string& falha : options.at) faults_.Apply("at " + falha);
    if (!options.tcp.empty()) {
        std::string host;
        int port = 0;
        ParseHostPort(options.tcp, host, port);
        transport_ = std::make_unique<TcpTransport>(host, port);
    } else {
        transport_ = std::make_unique<PtyTransport>(options.link);
    }
    server_ =
        std::make_unique<EmulatorServer>(*printer_, *transport_, faults_, options.printMs,
                                         options.control, std::move(errors), std::move(trace));
}

Emulator::~Emulator() = default;

std::string Emulator::Where() const {
    return std::string("Impressora fiscal Bematech ") + model_.name + " emulada em " +
           transport_->Describe();
}

}  // namespace zorv::emulator
