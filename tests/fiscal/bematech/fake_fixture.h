// The component with the Bematech driver talking to the scripted printer of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/fake_printer.h"
#include "fiscal/bematech/register_table.h"

#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {

class BematechFake : public ::testing::Test {
  public:
    void Liga(bool estendida) {
        fake = std::make_unique<FakeBematech>(estendida);
        for (int n = 0; n < 256; ++n) fake->tamanhos[n] = bematech::TamanhoRegistrador(n).bytes;
        PreparaECF(ecf, fake->Porta());
    }
    void Ativa(bool estendida) {
        Liga(estendida);
        ecf.Ativar();
        fake->Limpa();
    }
    TFiscECFBematech& driver() { return Bematech(ecf); }
    std::vector<std::string> Comandos() { return fake->Comandos(); }
    // The commands sent, without the status polls of the printing commands.
    std::vector<std::string> ComandosSemStatus() {
        auto c = Comandos();
        c.erase(std::remove(c.begin(), c.end(), std::string(1, 19)), c.end());
        return c;
    }

    ScriptedUIServices ui;
    std::unique_ptr<FakeBematech> fake;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

}  // namespace zorv::test
