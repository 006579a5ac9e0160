// The --porta of zorvecf-ecf as the printer component takes it: a link to a serial device
// (the emulator's /tmp/ttyECF, a udev name) becomes the device it points at, so the
// component sees a serial port and not a file; a port that cannot be a printer's is refused
// with what is wrong with it. One implementation per platform.
#pragma once

#include <string>

namespace zorv::cli {

// The device path when `porta` is a path that leads to a character device; COMn names and
// device paths under /dev/ unchanged (the serial port tells their faults when it opens
// them). Raises std::runtime_error, in Portuguese, for an empty port ("Porta não
// informada"), a path that does not exist, a directory, a file that is no device, and a
// tcp:HOST:PORTA nobody answers on ("Conexão recusada em HOST:PORTA").
std::string ResolvePorta(const std::string& porta);

}  // namespace zorv::cli
