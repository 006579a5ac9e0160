// The machine's serial devices in the order the COM names take them: the /dev/ttyS* ports
// whose UART answers, then the USB adapters /dev/ttyUSB* and /dev/ttyACM*. Used by the port
// names (a COM name not set in [Portas]) and by the port search. One implementation per
// platform (serial_devices_posix.cpp here).
#pragma once

#include <string>
#include <vector>

namespace zorv {

// Where the devices are looked for: the device folder, and the folder of the kernel's tty
// descriptions that tells whether a ttyS port has a UART ("<sys>/ttyS0/type" not 0).
struct SerialDeviceFolders {
    std::string dev = "/dev";
    std::string sys = "/sys/class/tty";
};

// Tests point the search at a folder of their own (pseudo-terminals linked as ttyUSB0 …);
// the default folders come back with a default-constructed value.
void SetSerialDeviceFolders(const SerialDeviceFolders& folders);

// The devices' paths ("<dev>/ttyS0", "<dev>/ttyUSB0" …), each family in number order.
std::vector<std::string> ListSerialDevices();

}  // namespace zorv
