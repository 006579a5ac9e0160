// The exceptions of the fiscal printer subsystem: one base carrying a UTF-8 message in
// Portuguese and six kinds that callers tell apart by class.
#pragma once

#include <stdexcept>
#include <string>

namespace zorv {

// General errors of the printer component, its drivers and records.
class EFiscECFErro : public std::runtime_error {
  public:
    explicit EFiscECFErro(const std::string& mensagem) : std::runtime_error(mensagem) {}
    std::string Message() const { return what(); }
};

// An operation the model does not implement or does not allow now; invalid arguments.
class EFiscECFCMDInvalido : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

// A command while the device is not active.
class EFiscECFNaoInicializado : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

// A command while another one waits for its reply.
class EFiscECFOcupado : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

// No complete reply in time.
class EFiscECFTimeOut : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

// The printer is not on line, or commands cannot be sent to it.
class EFiscECFSemResposta : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

// The printer is out of paper.
class EFiscECFSemPapel : public EFiscECFErro {
  public:
    using EFiscECFErro::EFiscECFErro;
};

}  // namespace zorv
