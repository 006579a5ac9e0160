// Reads a command's parameters left to right with the printer's checks: a missing or extra
// byte is a wrong parameter count, a letter where digits belong is a wrong parameter type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ecf-emulator/bcd.h"
#include "ecf-emulator/printer_error.h"

namespace zorv::emulator {

class Params {
  public:
    explicit Params(std::string_view bytes) : rest_(bytes) {}

    size_t size() const { return rest_.size(); }
    bool empty() const { return rest_.empty(); }
    std::string_view Take(size_t n) {
        if (rest_.size() < n) throw PrinterError::ParamCount();
        std::string_view out = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return out;
    }
    int64_t TakeNumber(size_t n) {
        std::string_view digits = Take(n);
        if (!AllDigits(digits)) throw PrinterError::ParamType();
        return ParseDigits(digits);
    }
    // Up to the next NUL byte, which is consumed; a missing NUL is a wrong parameter count.
    std::string_view TakeUntilNul() {
        size_t nul = rest_.find('\0');
        if (nul == std::string_view::npos) throw PrinterError::ParamCount();
        std::string_view out = rest_.substr(0, nul);
        rest_.remove_prefix(nul + 1);
        return out;
    }
    std::string_view TakeRest() {
        std::string_view out = rest_;
        rest_ = {};
        return out;
    }
    void End() const {
        if (!rest_.empty()) throw PrinterError::ParamCount();
    }

  private:
    std::string_view rest_;
};

// Trailing and leading blanks off.
std::string Trim(std::string_view text);

}  // namespace zorv::emulator
