// The line between the emulated printer and its host: a byte stream the server reads with a
// time-out and writes replies to. Implemented by a pseudo-terminal and by a TCP listener.
#pragma once

#include <string>
#include <string_view>

namespace zorv::emulator {

class Transport {
  public:
    virtual ~Transport() = default;
    // One line for the operator: where the host reaches the printer.
    virtual std::string Describe() const = 0;
    // What the host sent within `timeoutMs` (empty when nothing came).
    virtual std::string Read(int timeoutMs) = 0;
    // Sends to the host; bytes nobody can take are dropped, as on a cable with nobody on it.
    virtual void Write(std::string_view bytes) = 0;
};

}  // namespace zorv::emulator
