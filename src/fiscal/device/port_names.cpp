/*
 * Turns Windows-style port names into device paths. A COM name is resolved by the configured
 * mapping, then the list of serial devices, then a numbered ttyS path; an LPT name has only the
 * mapping and a numbered default. Other names pass through, except that serial names lose their
 * device prefix and printer names holding a drive path are translated.
 */
#include "fiscal/device/port_names.h"

#include <cctype>
#include <vector>

#include "core/ascii_case.h"
#include "core/paths.h"
#include "core/trim.h"
#include "fiscal/device/serial_devices.h"

namespace zorv {

namespace {

// The number n of a "<prefix>n" name (n ≥ 1), or 0 when the name is not one.
int PortNumber(const std::string& upperName, const std::string& prefix) {
    // At most three digits are accepted, so the number cannot exceed 999; "COM0" also yields 0 and
    // counts as no port.
    if (upperName.rfind(prefix, 0) != 0 || upperName.size() == prefix.size() ||
        upperName.size() > prefix.size() + 3)
        return 0;
    int number = 0;
    for (size_t i = prefix.size(); i < upperName.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(upperName[i]))) return 0;
        number = number * 10 + (upperName[i] - '0');
    }
    return number;
}

std::string MappedPort(const TPortasConfiguradas& portas, const std::string& key,
                       const std::string& defaultPath) {
    return portas ? portas(key, defaultPath) : defaultPath;
}

// The name without a leading \\.\ .
std::string WithoutDevicePrefix(const std::string& porta) {
    return porta.rfind("\\\\.\\", 0) == 0 ? porta.substr(4) : porta;
}

// The device set for COMn, "" when none.
std::string ConfiguredSerialPort(const TPortasConfiguradas& portas, int n) {
    // The empty default marks a name with no setting, and trimming makes a blank setting count the
    // same.
    return Trim(MappedPort(portas, "COM" + std::to_string(n), ""));
}

}  // namespace

std::string SerialDevicePath(const std::string& porta, const TPortasConfiguradas& portas) {
    const std::string name = WithoutDevicePrefix(porta);
    const std::string upper = AsciiUpper(name);
    if (int n = PortNumber(upper, "COM"); n > 0) {
        if (std::string configured = ConfiguredSerialPort(portas, n); !configured.empty())
            return configured;
        // Not set: the machine's n-th serial device, else the n-th built-in port.
        const std::vector<std::string> devices = ListSerialDevices();
        // n is 1-based: with two devices listed, COM2 takes devices[1] while COM3 falls through to
        // /dev/ttyS2.
        if (static_cast<size_t>(n) <= devices.size()) return devices[n - 1];
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    return name;
}

bool SerialPortConfigured(const std::string& porta, const TPortasConfiguradas& portas) {
    const std::string name = WithoutDevicePrefix(porta);
    const int n = PortNumber(AsciiUpper(name), "COM");
    return n > 0 && !ConfiguredSerialPort(portas, n).empty();
}

std::string SerialPortDescription(const std::string& porta, const TPortasConfiguradas& portas) {
    const std::string path = SerialDevicePath(porta, portas);
    // A name that is already its own path is returned alone, without brackets.
    return path == porta ? porta : porta + " (" + path + ")";
}

std::string PrinterDevicePath(const std::string& porta, const TPortasConfiguradas& portas) {
    std::string upper = AsciiUpper(porta);
    // PRN shares the setting of LPT1, and without one both give /dev/lp0.
    if (upper == "PRN") upper = "LPT1";
    if (int n = PortNumber(upper, "LPT"); n > 0)
        return MappedPort(portas, upper, "/dev/lp" + std::to_string(n - 1));
    if (porta.find(":\\") != std::string::npos) return TranslatePath(porta);
    return porta;
}

}  // namespace zorv
