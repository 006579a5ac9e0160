// How port names become device paths: [Portas] of ZorvECF.ini, its defaults, drive paths.
#include <gtest/gtest.h>

#include "configuracao/secao_portas.h"
#include "core/paths.h"
#include "fiscal/device/port_names.h"
#include "fiscal/device/serial_devices.h"
#include "support/scratch_dir.h"

namespace zorv {
namespace {

// Resolves COM, LPT and PRN names to device paths against a [Portas] section that sets only COM2
// and LPT2. The device folders point to a missing one, so no serial device of the machine can take
// the place of the /dev/ttyS defaults; they are reset at the end because the setting outlives the
// test. Without an entry the number drops by one, so COM10 gives /dev/ttyS9 and LPT1 gives
// /dev/lp0. Names without a number, such as COMX, and paths under /dev or /tmp pass unchanged.
TEST(PortNames, ComAndLptFollowThePortsSectionOrTheirDefaults) {
    test::ScratchHome home;
    SetSerialDeviceFolders({home.File("sem-dispositivos"), home.File("sem-dispositivos")});
    home.Write("ZorvECF.ini", "[Portas]\nCOM2=/dev/ttyUSB0\nLPT2=/dev/usb/lp0\n");
    const TPortasConfiguradas portas = PortasConfiguradas(TConfiguracao());
    struct Case {
        const char* name;
        const char* path;
    };
    const Case serial[] = {
        {"COM1", "/dev/ttyS0"},         {"com2", "/dev/ttyUSB0"},         {"COM4", "/dev/ttyS3"},
        {"\\\\.\\COM10", "/dev/ttyS9"}, {"/dev/ttyACM0", "/dev/ttyACM0"}, {"COMX", "COMX"},
    };
    for (const Case& c : serial) EXPECT_EQ(SerialDevicePath(c.name, portas), c.path) << c.name;

    const Case printer[] = {
        {"LPT1", "/dev/lp0"},
        {"lpt2", "/dev/usb/lp0"},
        {"PRN", "/dev/lp0"},
        {"/tmp/saida.txt", "/tmp/saida.txt"},
    };
    for (const Case& c : printer) EXPECT_EQ(PrinterDevicePath(c.name, portas), c.path) << c.name;
    EXPECT_EQ(PrinterDevicePath("C:\\Zorv\\ZorvECF\\saida.txt", portas),
              TranslatePath("C:\\Zorv\\ZorvECF\\saida.txt"));
    SetSerialDeviceFolders({});
}

}  // namespace
}  // namespace zorv
