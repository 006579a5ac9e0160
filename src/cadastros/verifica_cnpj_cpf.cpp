#include "cadastros/verifica_cnpj_cpf.h"

#include <array>
#include <span>

namespace zorv {
namespace {

constexpr std::array<int, 9> kPesosCpf1 = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 10> kPesosCpf2 = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> kPesosCnpj1 = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 13> kPesosCnpj2 = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

// r = 11 - (weighted sum mod 11); 10 and 11 give 0.
char DigitoVerificador(const std::string& digitos, std::span<const int> pesos) {
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i) soma += (digitos[i] - '0') * pesos[i];
    int r = 11 - soma % 11;
    return static_cast<char>('0' + (r <= 9 ? r : 0));
}

// The second digit is computed from the first check digit as typed; it only counts when the
// first one already fits, so the result is the usual rule.
bool ConfereDigitos(const std::string& d, std::span<const int> pesos1,
                    std::span<const int> pesos2) {
    const size_t n = pesos1.size();
    return d[n] == DigitoVerificador(d, pesos1) && d[n + 1] == DigitoVerificador(d, pesos2);
}

}  // namespace

TVerificaCnpjCpf::TVerificaCnpjCpf(const std::string& texto) {
    for (char c : texto)
        if (c >= '0' && c <= '9') digitos_ += c;
}

bool TVerificaCnpjCpf::Verificar() {
    if (digitos_.size() == 11) {
        tipo_ = "Cpf";
        return ConfereDigitos(digitos_, kPesosCpf1, kPesosCpf2);
    }
    if (digitos_.size() == 14) {
        tipo_ = "Cnpj";
        return ConfereDigitos(digitos_, kPesosCnpj1, kPesosCnpj2);
    }
    tipo_.clear();
    return false;
}

}  // namespace zorv
