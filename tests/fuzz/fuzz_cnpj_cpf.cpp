// libFuzzer target: the CPF/CNPJ check of whatever the operator types. Only the digits
// count; a number that passes has the length of its kind, and changing its last check digit
// makes it fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cadastros/verifica_cnpj_cpf.h"

namespace {

void Confere(bool condicao) {
    if (!condicao) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    zorv::TVerificaCnpjCpf verifica(texto);
    const bool valido = verifica.Verificar();
    const std::string& digitos = verifica.Digitos();
    Confere(digitos.find_first_not_of("0123456789") == std::string::npos);
    const size_t n = digitos.size();
    Confere(verifica.TipoDocumento() == (n == 11 ? "Cpf" : n == 14 ? "Cnpj" : ""));
    if (!valido) return 0;

    Confere(n == 11 || n == 14);
    // The digits alone, as the printer receives them, pass as well.
    Confere(zorv::TVerificaCnpjCpf(digitos).Verificar());
    std::string trocado = digitos;
    trocado.back() = trocado.back() == '9' ? '0' : static_cast<char>(trocado.back() + 1);
    Confere(!zorv::TVerificaCnpjCpf(trocado).Verificar());
    return 0;
}
