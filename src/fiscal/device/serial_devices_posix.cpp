#include "fiscal/device/serial_devices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace zorv {
namespace {

std::mutex gFoldersMutex;
SerialDeviceFolders gFolders;

SerialDeviceFolders Folders() {
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    return gFolders;
}

// The families in the order the COM names take them.
constexpr const char* kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

// The number n of "<family>n", or -1.
long DeviceNumber(const std::string& name, const std::string& family) {
    if (name.rfind(family, 0) != 0 || name.size() == family.size() ||
        name.size() > family.size() + 4)
        return -1;
    long number = 0;
    for (size_t i = family.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// A ttyS node exists for every port the kernel reserves; only one whose UART type is known
// (not 0, "unknown") is a real port.
bool UartAnswers(const std::string& sysFolder, const std::string& name) {
    std::ifstream type(sysFolder + "/" + name + "/type");
    int value = 0;
    return type >> value && value != 0;
}

}  // namespace

void SetSerialDeviceFolders(const SerialDeviceFolders& folders) {
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    gFolders = folders;
}

std::vector<std::string> ListSerialDevices() {
    const SerialDeviceFolders folders = Folders();
    std::vector<std::pair<long, std::string>> found[std::size(kFamilies)];
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folders.dev, ec)) {
        const std::string name = entry.path().filename().string();
        for (size_t f = 0; f < std::size(kFamilies); ++f) {
            const long number = DeviceNumber(name, kFamilies[f]);
            if (number < 0) continue;
            if (f == 0 && !UartAnswers(folders.sys, name)) break;
            if (std::filesystem::exists(entry.path(), ec))  // a link to a device that is gone
                found[f].emplace_back(number, entry.path().string());
            break;
        }
    }
    std::vector<std::string> devices;
    for (auto& family : found) {
        std::sort(family.begin(), family.end());
        for (auto& [number, path] : family) devices.push_back(std::move(path));
    }
    return devices;
}

}  // namespace zorv
