// The folding of the name search: upper case without accents on any text, the rest kept.
#include <gtest/gtest.h>

#include "core/accents.h"

namespace zorv {
namespace {

TEST(DobrarParaPesquisa, FoldsCaseAndAccentsAndKeepsEveryOtherCharacter) {
    struct Caso {
        const char* texto;
        const char* dobrado;
    } casos[] = {
        {"açúcar cristal 1kg", "ACUCAR CRISTAL 1KG"},
        {"AÇÚCAR", "ACUCAR"},
        {"feijão", "FEIJAO"},
        {"Pão de Ló", "PAO DE LO"},
        {"nº 1ª", "NO 1A"},
        {"d'água 50%_", "D'AGUA 50%_"},
        {"2×3÷1", "2×3÷1"},  // signs without a plain letter stay
        {"ÿŸ", "YY"},
        {"straße", "STRASE"},  // the table gives ß the plain s
        {"\xC3", "\xC3"},      // a byte that starts no character is kept
        {"", ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(DobrarParaPesquisa(caso.texto), caso.dobrado) << caso.texto;
}

}  // namespace
}  // namespace zorv
