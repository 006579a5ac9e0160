// The check-digit test of a CPF (11 digits) or CNPJ (14 digits), used by the quick client
// window before a client is looked up or stored. Only the digits of the given text count.
#pragma once

#include <string>

namespace zorv {

class TVerificaCnpjCpf {
  public:
    explicit TVerificaCnpjCpf(const std::string& texto);

    // True when the digit string is a CPF or CNPJ whose two check digits fit. Numbers made
    // of one repeated digit pass when their check digits fit (11111111111 does).
    bool Verificar();

    // "Cpf" for 11 digits, "Cnpj" for 14, empty otherwise (known after Verificar).
    const std::string& TipoDocumento() const { return tipo_; }

    const std::string& Digitos() const { return digitos_; }

  private:
    std::string digitos_;
    std::string tipo_;
};

}  // namespace zorv
