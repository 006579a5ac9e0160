// The product fields as the product and price windows store them: numbers read strictly in
// the range of their column, texts cut to their column with a message.
#include "cadastros/campos_produto.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorv {
namespace {

// A row with a value must be read as that value, and a row with nothing there must be refused with
// a message holding motivo.
TEST(CamposProduto, NumbersAreReadStrictlyWithinTheirColumnsRange) {
    struct Caso {
        const char* coluna;
        std::string texto;
        std::optional<double> valor;  // nothing: refused
        const char* motivo = "";      // a piece of the message
    } casos[] = {
        {"PRCO_VSTA", "12,50", 12.5},
        {"PRCO_VSTA", "1.234,56", 1234.56},
        {"PRCO_VSTA", " 7 ", 7},
        {"PRCO_VSTA", "", 0},  // an empty field is zero, as the window shows it
        {"PRCO_VSTA", "999.999,99", 999999.99},
        {"PRCO_VSTA", "12abc", std::nullopt, "\"12abc\" não é um número"},
        {"PRCO_VSTA", "R$ 5", std::nullopt, "não é um número"},
        {"PRCO_VSTA", "1,2,3", std::nullopt, "não é um número"},
        {"PRCO_PRZO", "99.999.999.999.999", std::nullopt,
         "fora do limite do campo (de 0,00 a 999.999,99)"},
        {"PRCO_PRZO", "1.000.000,00", std::nullopt, "fora do limite"},
        {"PRCO_PRZO", "-1", std::nullopt, "fora do limite"},
        {"PRCO_PRZO", "1e300", std::nullopt, "fora do limite"},
        {"ALIQ_ICMS", "18", 18},
        {"ALIQ_ICMS", "100", std::nullopt, "(de 0,00 a 99,99)"},
    };
    for (const Caso& c : casos) {
        try {
            const double valor = LerNumeroCampo("Preço à vista", c.coluna, c.texto);
            // An ASSERT leaves the test at once, so a text taken by mistake never reaches the next
            // line, where an empty optional would be dereferenced.
            ASSERT_TRUE(c.valor) << c.texto << " was taken as " << valor;
            EXPECT_DOUBLE_EQ(valor, *c.valor) << c.texto;
        } catch (const ECampoInvalido& e) {
            const std::string mensagem = e.what();
            // Reaching this point with a value in the row means that a good text was refused.
            EXPECT_FALSE(c.valor) << c.texto << ": " << mensagem;
            // Searching backwards from position 0 can match nowhere but at the start, so the
            // message has to open with the label.
            EXPECT_EQ(mensagem.rfind("Preço à vista: ", 0), 0u) << mensagem;
            EXPECT_NE(mensagem.find(c.motivo), std::string::npos) << mensagem;
        }
    }
}

TEST(CamposProduto, TextsLongerThanTheirColumnAreCutWithAMessage) {
    EXPECT_EQ(LarguraColunaProduto("NOME"), 60u);
    EXPECT_EQ(LarguraColunaProduto("UNIDADE"), 6u);
    struct Caso {
        const char* coluna;
        std::string texto, guardado, aviso;
    } casos[] = {
        {"NOME", std::string(60, 'A'), std::string(60, 'A'), ""},
        {"NOME", std::string(501, 'A'), std::string(60, 'A'),
         "Nome: o texto tem 501 caracteres e foi cortado nos 60 que o campo guarda."},
        // Characters, not bytes: 60 accented letters fit.
        {"NOME",
         [] {
             std::string s;
             // "Ç" takes two bytes in UTF-8, so 61 of them are 122 bytes; a cut counted in bytes
             // would keep 30 letters instead of 60.
             for (int i = 0; i < 61; ++i) s += "Ç";
             return s;
         }(),
         [] {
             std::string s;
             for (int i = 0; i < 60; ++i) s += "Ç";
             return s;
         }(),
         "Nome: o texto tem 61 caracteres e foi cortado nos 60 que o campo guarda."},
        {"UNIDADE", "PACOTES", "PACOTE",
         "Nome: o texto tem 7 caracteres e foi cortado nos 6 que o campo guarda."},
        {"UNIDADE", "KG", "KG", ""},
    };
    for (const Caso& c : casos) {
        // The old text proves that CortarAoCampo empties aviso when nothing was cut: the rows with
        // "KG" and with exactly 60 letters expect "" here, not "antigo".
        std::string aviso = "antigo";
        EXPECT_EQ(CortarAoCampo("Nome", c.coluna, c.texto, aviso), c.guardado);
        EXPECT_EQ(aviso, c.aviso);
    }
}

}  // namespace
}  // namespace zorv
