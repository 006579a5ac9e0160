// The printer's command table: command byte → handler, reply shape, whether it prints (and so
// keeps the printer busy) and whether it changes the fiscal memory (and so is saved).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ecf-emulator/fiscal_printer.h"

namespace zorv::emulator {

constexpr int kReplyVariable = -1;  // status first, payload, ETX
constexpr int kReplyDepends = -2;   // decided by the parameters, see ShapeOf

// An extension of the emulator, unknown to the real printer: the fiscal memory and the
// detail-tape memory as JSON, in pieces (memory_export_command.cpp).
constexpr uint8_t kComandoEntregaMemoria = 0xF5;
constexpr size_t kPedacoEntregaMemoria = 4096;

using Handler = std::string (FiscalPrinter::*)(Params&);

struct CommandInfo {
    uint8_t code;
    const char* name;
    int replyBytes;     // payload bytes of a fixed reply, or one of the constants above
    bool printing;      // the reply waits for the print
    bool changes;       // writes the state file after success
    bool extendedOnly;  // printers of the plain protocol do not know it
    Handler handler;
};

// nullptr when the printer has no such command.
const CommandInfo* FindCommand(uint8_t code);

struct ReplyShape {
    int bytes = 0;  // fixed payload length, or kReplyVariable
    bool printing = false;
};

// The reply of `cmd` as the host expects it (also when the command is refused).
ReplyShape ShapeOf(std::string_view cmd, const PrinterModel& model);

}  // namespace zorv::emulator
