// The machine's serial devices as the COM names and the port search see them, on a test
// folder standing for /dev (pseudo-terminals linked as ttyUSB-like names) and one standing
// for the kernel's tty descriptions; and a port the user may not open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "configuracao/secao_portas.h"
#include "fiscal/device/device_error.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/device/port_names.h"
#include "fiscal/device/serial_devices.h"
#include "fiscal/device/serial_port_posix.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/sem_permissao.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

// A /dev of the test's own, emptied again at the end.
class SerialDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dev());
        fs::create_directories(sys());
        SetSerialDeviceFolders({dev(), sys()});
    }
    void TearDown() override { SetSerialDeviceFolders({}); }

    std::string dev() const { return home.File("dev"); }
    std::string sys() const { return home.File("sys"); }
    void Link(const std::string& name, const std::string& target) {
        fs::create_symlink(target, dev() + "/" + name);
    }
    // A ttyS node, with its UART type as the kernel describes it ("" = no description).
    void Uart(const std::string& name, const std::string& type) {
        home.Write("dev/" + name, "");
        if (!type.empty()) home.Write("sys/" + name + "/type", type + "\n");
    }

    test::ScratchHome home;
};

TEST_F(SerialDevices, BuiltInPortsWithAUartThenUsbAdaptersEachInNumberOrder) {
    test::PtyPair a, b, c;
    Uart("ttyS0", "4");
    Uart("ttyS1", "0");  // reserved by the kernel, no UART behind it
    Uart("ttyS2", "");
    Uart("ttyS10", "4");
    Link("ttyUSB10", a.SlavePath());
    Link("ttyUSB2", b.SlavePath());
    Link("ttyACM0", c.SlavePath());
    Link("ttyUSB3", home.File("sumiu"));  // an adapter pulled out: a dangling link
    home.Write("dev/ttyUSBx", "");
    home.Write("dev/ttyAMA0", "");
    home.Write("dev/tty1", "");
    const std::string d = dev() + "/";
    EXPECT_EQ(ListSerialDevices(),
              (std::vector<std::string>{d + "ttyS0", d + "ttyS10", d + "ttyUSB2", d + "ttyUSB10",
                                        d + "ttyACM0"}));
    SetSerialDeviceFolders({home.File("nada"), sys()});
    EXPECT_TRUE(ListSerialDevices().empty());
}

// COMn not set in [Portas] is the machine's n-th device; past them, the built-in /dev/ttyS.
TEST_F(SerialDevices, ComNamesTakeTheDevicesUnlessThePortsSectionSetsThem) {
    test::PtyPair a, b;
    Link("ttyUSB0", a.SlavePath());
    Link("ttyACM0", b.SlavePath());
    home.Write("ZorvECF.ini", "[Portas]\nCOM2=/dev/ttyS7\nCOM3=\n");
    const TPortasConfiguradas configuradas = PortasConfiguradas(TConfiguracao());
    const std::string d = dev() + "/";
    struct Case {
        const char* porta;
        std::string caminho;
        std::string descricao;
    };
    const Case cases[] = {
        {"COM1", d + "ttyUSB0", "COM1 (" + d + "ttyUSB0)"},
        {"com2", "/dev/ttyS7", "com2 (/dev/ttyS7)"},
        {"COM3", "/dev/ttyS2", "COM3 (/dev/ttyS2)"},  // empty: as not set, past the devices
        {"\\\\.\\COM1", d + "ttyUSB0", "\\\\.\\COM1 (" + d + "ttyUSB0)"},
        {"/dev/ttyUSB5", "/dev/ttyUSB5", "/dev/ttyUSB5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialDevicePath(c.porta, configuradas), c.caminho) << c.porta;
        EXPECT_EQ(SerialPortDescription(c.porta, configuradas), c.descricao) << c.porta;
    }
    EXPECT_FALSE(SerialPortConfigured("COM1", configuradas));
    EXPECT_TRUE(SerialPortConfigured("COM2", configuradas));
    EXPECT_FALSE(SerialPortConfigured("COM3", configuradas));

    // The search's list: the devices and what [Portas] sets to a device that exists.
    home.Write("ZorvECF.ini", "[Portas]\nCOM5=" + a.SlavePath() + "\nCOM6=/dev/zorvecf-nada\n");
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPortasConfiguradas(configuradas);
    std::vector<std::string> portas;
    device.ListarPortas(portas, 64);
    EXPECT_EQ(portas, (std::vector<std::string>{"COM1", "COM2", "COM5"}));

    // A COM name opens its device.
    device.SetPorta("COM2");
    device.Ativar();
    device.EnviaString("ACM");
    EXPECT_EQ(b.Read(3, 1000), "ACM");
}

TEST_F(SerialDevices, APortTheUserMayNotOpenSaysHowToFixIt) {
    test::PtyPair pty;
    Link("ttyUSB0", pty.SlavePath());
    fs::permissions(home.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const std::string texto = test::SemPermissao(pty.SlavePath(), [] {
        SerialPortPosix porta(test::TestMonotonicClock());
        try {
            porta.Open("COM1");
            return std::string("abriu");
        } catch (const EFiscDeviceErro& e) {
            return std::string(e.what()) + "|" + std::to_string(e.Codigo());
        }
    });
    EXPECT_EQ(texto, "Sem permissão para abrir a porta COM1 (" + dev() +
                         "/ttyUSB0): adicione o usuário ao grupo dialout e entre de novo|" +
                         std::to_string(EACCES));
}

}  // namespace
}  // namespace zorv
