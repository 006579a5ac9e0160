/*
 * Checks the reduction of a text to plain characters: accented vowels, ç and ý lose their marks,
 * listed punctuation goes away and runs of spaces shrink to one. One table covers both settings of
 * the flag.
 */
#include "core/descricao_impressora.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(TirarCaracteresEspeciais, StripsAccentsAndPunctuation) {
    // With replaceWithSpace, "R$ 1,50" becomes "R 1 50"; without it the comma just vanishes,
    // giving "R 150". Spaces at the ends shrink to one but are not trimmed, hence "KG ".
    struct Case {
        const char* in;
        bool replaceWithSpace;
        const char* out;
    };
    const Case cases[] = {
        {"", true, ""},
        {"ÚLTIMA", true, "ULTIMA"},
        {"PÃO FRANCÊS (KG)", true, "PAO FRANCES KG "},
        {"R$ 1,50", true, "R 1 50"},
        {"R$ 1,50", false, "R 150"},
        {"àáãâä ÀÁÃÂÄ èéêë ÈÉÊË ìíîï ÌÍÎÏ", true, "aaaaa AAAAA eeee EEEE iiii IIII"},
        {"òóõôö ÒÓÕÔÖ ùúûü ÙÚÛÜ çÇ Ýÿý Ÿ", true, "ooooo OOOOO uuuu UUUU cC Yyy Y"},
        {".,<>;:/?\\´`[]{}=+-_)(*&¨%$#!\"'", false, ""},
        {"a.,<>;:/?\\´`[]{}=+-_)(*&¨%$#!\"'b", true, "a b"},
        {"@ ~ ^ | ñ º Ñ ª", true, "@ ~ ^ | ñ º Ñ ª"},
        {"å ø ß Æ Þ ð", true, "å ø ß Æ Þ ð"},
        {"  DOIS   ESPAÇOS  ", true, " DOIS ESPACOS "},
        {"CAFÉ-COM-LEITE", false, "CAFECOMLEITE"},
        {"CAFÉ - LEITE", false, "CAFE LEITE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TirarCaracteresEspeciais(c.in, c.replaceWithSpace), c.out) << c.in;
}

}  // namespace
}  // namespace zorv
