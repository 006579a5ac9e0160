#include "fiscal/device/port_names.h"

#include <cctype>
#include <vector>

#include "core/caixa_ascii.h"
#include "core/config_store.h"
#include "core/paths.h"
#include "core/trim.h"
#include "fiscal/device/serial_devices.h"

namespace zorv {

namespace {

constexpr const char* kConfigFile = "ZorvECF.ini";
constexpr const char* kPortsSection = "Portas";

// The number n of a "<prefix>n" name (n ≥ 1), or 0 when the name is not one.
int PortNumber(const std::string& upperName, const std::string& prefix) {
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

std::string MappedPort(const std::string& key, const std::string& defaultPath) {
    return LerConfiguracao(kConfigFile, kPortsSection, defaultPath, key);
}

// The name without a leading \\.\ .
std::string WithoutDevicePrefix(const std::string& porta) {
    return porta.rfind("\\\\.\\", 0) == 0 ? porta.substr(4) : porta;
}

// The device [Portas] names for COMn, "" when the key is missing or empty.
std::string ConfiguredSerialPort(int n) {
    return Trim(MappedPort("COM" + std::to_string(n), ""));
}

}  // namespace

std::string SerialDevicePath(const std::string& porta) {
    const std::string name = WithoutDevicePrefix(porta);
    const std::string upper = AsciiUpper(name);
    if (int n = PortNumber(upper, "COM"); n > 0) {
        if (std::string configured = ConfiguredSerialPort(n); !configured.empty())
            return configured;
        // Not set: the machine's n-th serial device, else the n-th built-in port.
        const std::vector<std::string> devices = ListSerialDevices();
        if (static_cast<size_t>(n) <= devices.size()) return devices[n - 1];
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    return name;
}

bool SerialPortConfigured(const std::string& porta) {
    const std::string name = WithoutDevicePrefix(porta);
    const int n = PortNumber(AsciiUpper(name), "COM");
    return n > 0 && !ConfiguredSerialPort(n).empty();
}

std::string SerialPortDescription(const std::string& porta) {
    const std::string path = SerialDevicePath(porta);
    return path == porta ? porta : porta + " (" + path + ")";
}

std::string PrinterDevicePath(const std::string& porta) {
    std::string upper = AsciiUpper(porta);
    if (upper == "PRN") upper = "LPT1";
    if (int n = PortNumber(upper, "LPT"); n > 0)
        return MappedPort(upper, "/dev/lp" + std::to_string(n - 1));
    if (porta.find(":\\") != std::string::npos) return TranslatePath(porta);
    return porta;
}

}  // namespace zorv
