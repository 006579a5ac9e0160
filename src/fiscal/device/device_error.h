// The errors of the printer's communication channel (serial port, TCP socket, file, hooks):
// a Portuguese message and the operating system's error code. The model drivers catch them
// and decide what they mean (time-out, printer off line, ...).
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

namespace zorv {

class EFiscDeviceErro : public std::runtime_error {
  public:
    explicit EFiscDeviceErro(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}

    // The system's error code (errno); 2 means the device does not exist. 0 when the
    // error is the layer's own (a setting out of range, no port name).
    int Codigo() const { return code_; }

  private:
    int code_;
};

// A port the user may not open, with the fix: the serial devices belong to group dialout.
inline std::string MensagemSemPermissao(const std::string& porta) {
    return "Sem permissão para abrir a porta " + porta +
           ": adicione o usuário ao grupo dialout e entre de novo";
}

// A port another program holds (its lock or its exclusive mode). A printer that is off does
// not make its port busy: the port opens and the printer does not answer.
inline std::string MensagemPortaEmUso(const std::string& porta) {
    return "Erro ao abrir a porta " + porta + ": porta em uso por outro programa";
}

// Nothing (or not enough) arrived within the read time-out, or a write could not be
// finished within the send time-out.
class EFiscDeviceTimeOut : public EFiscDeviceErro {
  public:
    explicit EFiscDeviceTimeOut(const std::string& message) : EFiscDeviceErro(message, kCode) {}
    static constexpr int kCode = ETIMEDOUT;
};

}  // namespace zorv
