// The automatic port search: COM names map to device paths through [Portas] of the settings
// file, so the test lists a pseudo-terminal among missing devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "configuracao/secao_portas.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/serial_devices.h"
#include "fiscal/driver/driver_teste.h"
#include "fiscal/driver/impressora_pty.h"
#include "fiscal/fisc_ecf.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/sem_permissao.h"
#include "support/test_clocks.h"

namespace zorv::test {
namespace {

// Sets a fiscal printer object against a simulated printer on a pseudo-terminal. A test first
// chooses which COM name leads to that printer, then sets the port and calls Ativar or AcharPorta.
class AcharPorta : public ::testing::Test {
  protected:
    // COM1..COM64 all point at missing devices, except `com` (0: none) at the printer.
    void MapeiaPortas(int com) {
        // As no i equals 0, MapeiaPortas(0) leaves the printer out altogether.
        std::ofstream ini(home.File("ZorvECF.ini"));
        ini << "[Portas]\n";
        for (int i = 1; i <= 64; ++i)
            ini << "COM" << i << "="
                << (i == com ? impressora.Porta() : home.File("nada" + std::to_string(i))) << "\n";
    }
    void SetUp() override {
        ecf.FabricaDriver = FabricaTeste;
        // The settings file is written later, by MapeiaPortas in the test body, so the tests
        // depend on the ports being read when they are needed and not here.
        ecf.SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
        ecf.SetModelo(ecfDaruma);
        ecf.SetTimeOut(1);
    }

    ScriptedUIServices ui;
    ScratchHome home;
    // Answers the state request with "LIVRE" and any other command with "OK", each closed by the
    // byte 3.
    ImpressoraPty impressora{[](const std::string& c) {
        return c == "EST\x03" ? std::string("LIVRE\x03") : std::string("OK\x03");
    }};
    // Declared last, so it is destroyed first, while the printer and the ui it was given still
    // exist.
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

// COM1 and COM2 lead to missing devices, so the search has to get past failures before it reaches
// COM3.
TEST_F(AcharPorta, FindsThePrinterAmongTheListedPorts) {
    MapeiaPortas(3);
    ecf.SetPorta("Procurar");
    ecf.Ativar();
    EXPECT_TRUE(ecf.Ativo());
    EXPECT_EQ(ecf.Porta(), "COM3");
    EXPECT_EQ(ecf.TimeOut(), 1);  // restored after the search
    EXPECT_TRUE(ecf.ReTentar());
    EXPECT_TRUE(ecf.Driver().FormMsgControle());
    EXPECT_NE(std::find(ui.waitWindowTexts.begin(), ui.waitWindowTexts.end(),
                        "Procurando por ECF: Teste na porta: COM3 (" + impressora.Porta() +
                            ")  Pressione <C> para cancelar"),
              ui.waitWindowTexts.end());
}

// The search itself reports failure by returning false, while Ativar raises an error. Either way
// the port goes back to the word that asked for the search, here in small letters, so a later
// attempt would search again.
TEST_F(AcharPorta, FailedSearchRestoresThePortAndActivationFails) {
    MapeiaPortas(0);
    ecf.SetPorta("procurar");
    EXPECT_FALSE(ecf.AcharPorta());
    EXPECT_EQ(ecf.Porta(), "procurar");
    EXPECT_FALSE(ecf.Ativo());
    try {
        ecf.Ativar();
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(), "Porta não definida");
    }
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_EQ(ecf.Porta(), "procurar");
}

// Called directly with a named port, AcharPorta tests that port alone: COM2 fails although the
// printer answers on COM5.
TEST_F(AcharPorta, NamedPortIsTheOnlyOneTried) {
    MapeiaPortas(5);
    ecf.SetPorta("COM2");
    EXPECT_FALSE(ecf.AcharPorta());
    EXPECT_EQ(ecf.Porta(), "COM2");
    ecf.SetPorta("COM5");
    EXPECT_TRUE(ecf.AcharPorta());
    EXPECT_TRUE(ecf.Ativo());
}

TEST_F(AcharPorta, ANamedPortIsNotSearched) {
    MapeiaPortas(3);
    ecf.SetPorta("COM2");
    EXPECT_THROW(ecf.Ativar(), EFiscDeviceErro);  // the device cannot open COM2
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_EQ(ecf.Porta(), "COM2");
    EXPECT_TRUE(ui.waitWindowTexts.empty());  // no "Procurando por ECF" message
}

// An empty port also asks for a search. The printer sits far down the list, at COM60, so the key
// is read before the search gets there; a small c is enough.
TEST_F(AcharPorta, TheUserCancelsWithC) {
    MapeiaPortas(60);
    ecf.SetPorta("");
    ui.waitWindowKeys = {'c'};
    EXPECT_FALSE(ecf.AcharPorta());
    EXPECT_EQ(ecf.Porta(), "");
    EXPECT_FALSE(ecf.Ativo());
}

// Without [Portas], the search tries the machine's serial devices: here a folder standing for
// /dev with an adapter that is not the printer and the printer on the second one.
TEST_F(AcharPorta, WithoutThePortsSectionTheSearchTriesTheMachinesDevices) {
    namespace fs = std::filesystem;
    // This device opens but nobody answers on it, so opening a port cannot be taken as finding the
    // printer.
    PtyPair mudo;
    fs::create_directories(home.File("dev"));
    fs::create_symlink(mudo.SlavePath(), home.File("dev/ttyUSB0"));
    fs::create_symlink(impressora.Porta(), home.File("dev/ttyACM0"));
    // The folder list belongs to the whole process, not to ecf, so it is set back before the
    // checks and does not reach later tests.
    SetSerialDeviceFolders({home.File("dev"), home.File("sys")});
    ecf.SetPorta("Procurar");
    ecf.Ativar();
    SetSerialDeviceFolders({});
    EXPECT_TRUE(ecf.Ativo());
    // The found devices get COM names in the order of the search: ttyUSB0 is COM1 and ttyACM0, the
    // printer, is COM2.
    EXPECT_EQ(ecf.Porta(), "COM2");
    EXPECT_NE(std::find(ui.waitWindowTexts.begin(), ui.waitWindowTexts.end(),
                        "Procurando por ECF: Teste na porta: COM1 (" + home.File("dev/ttyUSB0") +
                            ")  Pressione <C> para cancelar"),
              ui.waitWindowTexts.end());
}

// A search that found no printer but a port it could not open says why, with the fix.
TEST_F(AcharPorta, APortWithoutPermissionEndsTheSearchWithTheFix) {
    namespace fs = std::filesystem;
    fs::create_directories(home.File("dev"));
    fs::create_symlink(impressora.Porta(), home.File("dev/ttyUSB0"));
    // Others may enter and list the scratch folder, so the refusal comes from the device itself
    // and not from the path to it.
    fs::permissions(home.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    SetSerialDeviceFolders({home.File("dev"), home.File("sys")});
    // Either outcome comes back as text, so an activation that wrongly succeeds shows up as
    // "ativou" in the comparison below.
    const std::string texto = SemPermissao(impressora.Porta(), [this] {
        ecf.SetPorta("procurar");
        try {
            ecf.Ativar();
            return std::string("ativou");
        } catch (const EFiscECFErro& e) {
            return std::string(e.what());
        }
    });
    SetSerialDeviceFolders({});
    EXPECT_EQ(texto, "Sem permissão para abrir a porta COM1 (" + home.File("dev/ttyUSB0") +
                         "): adicione o usuário ao grupo dialout e entre de novo");
}

// A model that cannot search raises an error instead of returning false, so the user is told to
// name a port. No ports are mapped, as the refusal does not depend on them.
TEST_F(AcharPorta, NonFiscalModelCannotSearch) {
    ecf.SetModelo(ecfNaoFiscal);
    try {
        ecf.AcharPorta();
        FAIL();
    } catch (const EFiscECFErro& e) {
        EXPECT_STREQ(e.what(),
                     "Modelo: Teste não consegue efetuar busca automática de Porta\r\nFavor "
                     "definir a Porta Ex: (COM1, LPT1, /dev/lp0, etc)");
    }
}

}  // namespace
}  // namespace zorv::test
