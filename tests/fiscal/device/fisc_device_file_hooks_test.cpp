// The file and printer-device kind (printer names mapped to files of a scratch folder
// through [Portas] of ZorvECF.ini) and the hook kind of port.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "configuracao/secao_portas.h"
#include "fiscal/device/fisc_device.h"
#include "support/manual_clock.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

TEST(FiscDeviceFile, TextFileIsEmptiedAtAtivarAndAppendedAfterwards) {
    test::ScratchHome home;
    home.Write("cupom.txt", "conteúdo antigo\n");
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta(home.File("cupom.txt"));
    ASSERT_TRUE(device.IsTXTFilePort());
    // Activation truncates the file, so the old content must be gone before the first send.
    device.Ativar();
    EXPECT_TRUE(device.Ativo());
    EXPECT_TRUE(home.Exists("cupom.txt"));
    EXPECT_EQ(home.Read("cupom.txt"), "");

    device.EnviaString("linha 1\r\n");
    // Sending in pieces of two bytes must not show in the file: the second line is appended whole
    // after the first.
    device.SetSendBytesCount(2);
    device.EnviaString("linha 2\r\n");
    EXPECT_EQ(home.Read("cupom.txt"), "linha 1\r\nlinha 2\r\n");
    // A file has no printer behind it to answer: the line check succeeds, and the reads return
    // empty text and 0 instead of raising a time-out.
    EXPECT_TRUE(device.EmLinha(1));
    EXPECT_EQ(device.LeString(10, 5), "");
    EXPECT_EQ(device.LeByte(10), 0);
}

TEST(FiscDeviceFile, MissingTextFileIsCreated) {
    test::ScratchHome home;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta(home.File("novo.TXT"));
    device.Ativar();
    EXPECT_TRUE(home.Exists("novo.TXT"));
}

// Unlike a text file, which grows with each send, the printer device is opened anew for writing
// each time. After "primeiro" and "segundo" the mapped file holds just the second text.
TEST(FiscDeviceFile, PrinterDeviceIsRewrittenOnEverySend) {
    test::ScratchHome home;
    home.Write("ZorvECF.ini", "[Portas]\nLPT1=" + home.File("lpt1.prn") + "\n");
    home.Write("lpt1.prn", "antes");
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // The ini file has to be written before this line, which builds the configuration and takes
    // the port mapping from it.
    device.SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
    // Given in lower case and stored as LPT1, the spelling of the key in the ini file.
    device.SetPorta("lpt1");
    EXPECT_EQ(device.Porta(), "LPT1");
    device.Ativar();
    EXPECT_EQ(home.Read("lpt1.prn"), "");  // opened once for writing
    device.EnviaString("primeiro");
    device.EnviaString("segundo");
    EXPECT_EQ(home.Read("lpt1.prn"), "segundo");
}

TEST(FiscDeviceFile, UnwritablePathRaisesAndStaysInactive) {
    test::ScratchHome home;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    // The folder doesn't exist, so the file can't be created and activation has to fail.
    device.SetPorta(home.File("pasta-inexistente/cupom.txt"));
    EXPECT_THROW(device.Ativar(), EFiscDeviceErro);
    EXPECT_FALSE(device.Ativo());
}

TEST(FiscDeviceHooks, SendAndReadGoThroughTheHooks) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("USB");
    device.Ativar();
    // Activation succeeds before any hook is set; a missing hook shows up later as lost output and
    // empty reads, not as an error.
    EXPECT_TRUE(device.Ativo());
    EXPECT_TRUE(device.EmLinha(1));

    // Without hooks: nothing is sent, nothing is read.
    device.EnviaString("perdido");
    EXPECT_EQ(device.LeString(50, 2), "");
    EXPECT_EQ(device.LeByte(50), 0);

    std::vector<std::string> sent;
    device.SetHookEnviaString([&](const std::string& cmd) { sent.push_back(cmd); });
    device.SetSendBytesCount(2);  // hooks get the whole text
    device.EnviaString("comando");
    EXPECT_EQ(sent, std::vector<std::string>{"comando"});

    std::vector<int> asked;
    std::string source = "ABCDE";
    // Gives at most two bytes however many are asked, so the device has to call again. The first
    // read gets "AB" then "CD", asking for the full 3 both times and not for the 1 still missing.
    // It returns all four bytes, and "E" is left for LeByte.
    device.SetHookLeString([&](int numBytes, int timeOut, std::string& part) {
        asked.push_back(numBytes);
        EXPECT_EQ(timeOut, 1000);
        part = source.substr(0, 2);
        source.erase(0, part.size());
    });
    EXPECT_EQ(device.LeString(1000, 3), "ABCD");  // stops once 3 bytes are there
    EXPECT_EQ(asked, (std::vector<int>{3, 3}));
    EXPECT_EQ(device.LeByte(1000), 'E');
    EXPECT_EQ(device.LeByte(1000), 0);  // empty part
}

// With a count of 0 the device can't know when the answer is complete. It asks the hook for one
// byte at a time and goes on until the 100 ms are over, returning what was collected without an
// error.
TEST(FiscDeviceHooks, OnePacketReadCollectsUntilTheDeadline) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("DLL");
    int calls = 0;
    device.SetHookLeString([&](int numBytes, int, std::string& part) {
        EXPECT_EQ(numBytes, 1);
        // From the third call on, part is left untouched. The result "xx" thus also proves that
        // the device clears it between calls, since a stale "x" would be added again.
        if (++calls <= 2) part = "x";
    });
    test::ManualClockScope manual(std::chrono::milliseconds(10));
    const MonoTime start = manual.clock.Now();
    EXPECT_EQ(device.LeString(100, 0), "xx");
    EXPECT_GE(manual.clock.Now() - start, std::chrono::milliseconds(100));
}

TEST(FiscDeviceListarPortas, ListsTheMappedPortsThatExist) {
    test::ScratchHome home;
    test::PtyPair pty1, pty3;
    // COM1 and COM3 lead to real pseudo-terminals, COM2 and COM4 to a path that doesn't exist, so
    // the gaps in the expected list come from the failed mappings.
    home.Write("ZorvECF.ini", "[Portas]\nCOM1=" + pty1.SlavePath() +
                                  "\nCOM2=/dev/zorvecf-sem-porta\nCOM3=" + pty3.SlavePath() +
                                  "\nCOM4=/dev/zorvecf-sem-porta\n");
    test::ScriptedUIServices ui;
    TFiscDevice holder{ui,
                       test::TestMonotonicClock()};  // COM1 in use by another program still counts
    holder.SetPorta(pty1.SlavePath());
    holder.Ativar();
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
    // The old entry must disappear: the list is replaced, not extended.
    std::vector<std::string> portas{"antiga"};
    device.ListarPortas(portas, 4);
    EXPECT_EQ(portas, (std::vector<std::string>{"COM1", "COM3"}));
    // With an upper limit of 0 no port is looked at and the list ends up empty.
    device.ListarPortas(portas, 0);
    EXPECT_TRUE(portas.empty());

    // A mapped COM name opens the mapped device.
    device.SetPorta("com3");
    device.Ativar();
    device.EnviaString("via COM3");
    EXPECT_EQ(pty3.Read(8, 1000), "via COM3");
}

}  // namespace
}  // namespace zorv
