// Check digits of CPF and CNPJ numbers.
#include "cadastros/verifica_cnpj_cpf.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct Caso {
    const char* texto;
    bool valido;
    const char* tipo;
};

// Numbers made of one repeated digit are valid here, because the check digits alone decide. For
// 123456789 the weights 10 to 2 give 210, remainder 1 by 11, so the first digit is 0; the weights
// 11 to 2 then give 255, remainder 2, so the second is 9.
constexpr Caso kCasos[] = {
    {"12345678909", true, "Cpf"},
    {"123.456.789-09", true, "Cpf"},
    {"12345678900", false, "Cpf"},
    {"52998224725", true, "Cpf"},
    {"52998224724", false, "Cpf"},
    {"39053344705", true, "Cpf"},
    {"11111111111", true, "Cpf"},
    {"00000000000", true, "Cpf"},
    {"11111111112", false, "Cpf"},
    {"11111111111180", true, "Cnpj"},
    {"11111111111181", false, "Cnpj"},
    {"11222333000181", true, "Cnpj"},
    {"11.222.333/0001-81", true, "Cnpj"},
    {"11222333000182", false, "Cnpj"},
    {"45997418000153", true, "Cnpj"},
    {"00000000000000", true, "Cnpj"},
    {"123456789012", false, ""},
    {"1234567890", false, ""},
    {"", false, ""},
    {"abc", false, ""},
    {"123456789012345", false, ""},
};

TEST(VerificaCnpjCpf, CheckDigitsOfCpfAndCnpj) {
    for (const Caso& c : kCasos) {
        TVerificaCnpjCpf verifica(c.texto);
        EXPECT_EQ(verifica.Verificar(), c.valido) << c.texto;
        // The type follows from the count of digits, 11 or 14, even when the check digits are
        // wrong; other lengths give an empty type.
        EXPECT_EQ(verifica.TipoDocumento(), c.tipo) << c.texto;
    }
}

TEST(VerificaCnpjCpf, KeepsOnlyTheDigitsInOrder) {
    EXPECT_EQ(TVerificaCnpjCpf(" 11.222.333/0001-81x").Digitos(), "11222333000181");
    // Letters between digits are dropped, so the remaining digits are checked as one number.
    EXPECT_TRUE(TVerificaCnpjCpf("1234a5678909").Verificar());
}

}  // namespace
}  // namespace zorv
