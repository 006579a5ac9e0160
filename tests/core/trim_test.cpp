/*
 * Checks trimming at both ends and at the right only, first with the default blanks and then with
 * a set named by the caller.
 */
#include "core/trim.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Trim, DefaultBlanksAreSpaceAndEveryControlByte) {
    struct Caso {
        std::string texto, aparado, direita;
    };
    const Caso casos[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b", "  a b"},
        {"\t\r\na\x01\x1f", "a", "\t\r\na"},
        {std::string("\0x\0", 3), "x", std::string("\0x", 2)},
        {"\xc3\xa7 ", "\xc3\xa7", "\xc3\xa7"},  // UTF-8 bytes are never blanks
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Trim(c.texto), c.aparado);
        EXPECT_EQ(TrimDireita(c.texto), c.direita);
    }
}

TEST(Trim, NamedBlanksLeaveTheOthersAsData) {
    // A named set replaces the default one, so the outer tabs stop the trimming and the inner
    // spaces stay too.
    EXPECT_EQ(Trim("\t a \t", " "), "\t a \t");
    EXPECT_EQ(Trim(" \t a\v", " \t"), "a\v");
    EXPECT_EQ(TrimDireita("a\n \n", kEspacosC), "a");
    EXPECT_EQ(TrimView("xx", "x"), "");
}

}  // namespace
}  // namespace zorv
