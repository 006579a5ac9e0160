// The information registers read by command 35: number → reply length, encoding (packed BCD
// or raw bytes) and where the value comes from.
#pragma once

#include <string>

namespace zorv::emulator {

class FiscalPrinter;

// Digits (BCD registers, right-aligned in 2 × bytes digits) or raw bytes (left-aligned, the
// rest filled with NUL) of one register.
using RegisterValue = std::string (*)(const FiscalPrinter&);

struct RegisterInfo {
    int number;
    int bytes;
    bool bcd;
    RegisterValue value;  // nullptr: the printer keeps nothing there for us, zeros
};

// The row of `number`; numbers not in the table are 2-byte BCD registers holding zero.
RegisterInfo FindRegister(int number);

// The payload of register `number`, exactly `bytes` long; throws PrinterError when the printer
// has no such register.
std::string ReadRegister(const FiscalPrinter& printer, int number);

}  // namespace zorv::emulator
