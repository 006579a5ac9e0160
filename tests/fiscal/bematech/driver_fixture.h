// The component with the Bematech driver on a pseudo-terminal, short time-outs and no
// questions, for the driver's tests against the scripted printer and the emulator.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configuracao/secao_portas.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/fisc_ecf.h"
#include "support/scripted_ui_services.h"

namespace zorv::test {

inline void PreparaECF(TFiscECF& ecf, const std::string& porta) {
    ecf.SetModelo(ecfBematech);
    ecf.SetPortasConfiguradas(
        PortasConfiguradas(TConfiguracao()));  // [Portas] of the test's folder
    ecf.SetPorta(porta);
    ecf.SetTimeOut(1);
    ecf.SetReTentar(false);
    ecf.SetIntervaloAposComando(0);
    ecf.SetExibeMensagem(false);
    ecf.SetBloqueiaMouseTeclado(false);
}

inline TFiscECFBematech& Bematech(TFiscECF& ecf) {
    return dynamic_cast<TFiscECFBematech&>(ecf.Driver());
}

// Bytes written as a C++ literal may hold NULs: build them with their length.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

}  // namespace zorv::test
