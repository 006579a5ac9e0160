// The --porta of zorvecf-ecf as the printer component takes it: a link to a serial device
// (the emulator's /tmp/ttyECF, a udev name) becomes the device it points at, so the
// component sees a serial port and not a file. One implementation per platform.
#pragma once

#include <string>

namespace zorv::cli {

// The device path when `porta` is a path outside /dev/ that leads to a character device;
// `porta` unchanged otherwise.
std::string ResolvePorta(const std::string& porta);

}  // namespace zorv::cli
