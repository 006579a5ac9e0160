// The component active with the Bematech driver on the emulator, and a folder of the test
// where the maker's library it loads is put: the ground of the library tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/emulator_run.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv::test {

class BibliotecaNoEmulador : public ::testing::Test {
  protected:
    void SetUp() override {
        ui.mainWindow = false;
        run = std::make_unique<EmulatorRun>("mp4000");
        PreparaECF(ecf, run->Porta());
        ecf.SetTimeOut(2);
        ecf.Ativar();
        ecf.PathDLL = pasta.path();
    }

    // The message of the component's error that `operacao` raises, or "(sem erro)".
    static std::string Erro(const std::function<void()>& operacao) {
        try {
            operacao();
        } catch (const EFiscECFErro& e) {
            return e.what();
        }
        return "(sem erro)";
    }

    ScriptedUIServices ui;
    std::unique_ptr<EmulatorRun> run;
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    ScratchDir pasta;
};

}  // namespace zorv::test
