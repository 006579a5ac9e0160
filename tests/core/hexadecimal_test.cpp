/*
 * Checks that each byte becomes two hexadecimal digits, in upper case unless told otherwise.
 */
#include "core/hexadecimal.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Hexadecimal, TwoDigitsAByteInTheChosenCase) {
    // The explicit length matters: the first byte is NUL and would end the string.
    const std::string bytes("\x00\x0f\xa5\xff", 4);
    EXPECT_EQ(Hexadecimal(bytes), "000FA5FF");
    EXPECT_EQ(Hexadecimal(bytes, CaixaHex::Minuscula), "000fa5ff");
    EXPECT_EQ(Hexadecimal(""), "");
}

}  // namespace
}  // namespace zorv
