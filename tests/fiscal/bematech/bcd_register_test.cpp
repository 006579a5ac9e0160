/*
 * Checks how the printer's register replies are decoded: packed bytes become a text of digits, a
 * range of that text becomes an integer or a decimal value, and a table gives each register's
 * length and encoding. The steps chain, so the overflow case passes the text decoded from damaged
 * bytes straight to the number readers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/register_table.h"

namespace zorv::bematech {
namespace {

using namespace std::string_literals;

TEST(BcdParaTexto, HighNibbleThenLowNibble) {
    // The s suffix keeps the final zero byte; a plain C string would end there and lose the last
    // "00".
    EXPECT_EQ(BcdParaTexto("\x01\x23\x45\x67\x89\x00"s), "012345678900");
    // Nibbles above 9: the high one as a two-digit number, the low one as nibble + 48.
    EXPECT_EQ(BcdParaTexto("\xA5\x1C"s),
              "105"
              "1<");
}

TEST(DigitosParaValor, PositionsAreOneBasedAndBeyondTheTextReadAsZero) {
    const std::string d = "0000012345";
    EXPECT_EQ(DigitosParaInteiro(d, 6, 10), 12345);
    EXPECT_DOUBLE_EQ(DigitosParaValor(d, 1, 10), 123.45);
    EXPECT_DOUBLE_EQ(DigitosParaValor(d, 1, 10, 4), 1.2345);
    // Positions 9 and 10 hold "45" and 11 to 14 lie past the end, giving 450000.
    EXPECT_EQ(DigitosParaInteiro(d, 9, 14), 450000);
    EXPECT_EQ(DigitosParaInteiro(d, 20, 30), 0);
}

TEST(DigitosParaValor, DigitsBeyondSixtyFourBitsReadAsTheLargestNumber) {
    constexpr long long kMaior = std::numeric_limits<long long>::max();
    EXPECT_EQ(DigitosParaInteiro("9223372036854775807", 1, 19), kMaior);
    EXPECT_EQ(DigitosParaInteiro("99999999999999999999", 1, 20), kMaior);
    // A damaged BCD reply: high nibbles above 9 make a text longer than its register.
    const std::string d = BcdParaTexto("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s);
    // Each 0xFF decodes to "15" and "?", so ten bytes make 30 characters instead of 20.
    EXPECT_EQ(DigitosParaInteiro(d, 1, static_cast<int>(d.size())), kMaior);
    // A wrapped integer could turn negative here.
    EXPECT_GT(DigitosParaValor(d, 1, 20, 4), 0);
}

TEST(TamanhoRegistrador, FollowsTheTable) {
    struct Caso {
        int registrador, bytes;
        bool bcd;
    };
    const Caso casos[] = {
        {0, 15, false},   {1, 2, true},     {2, 33, false},  {3, 9, true},      {5, 7, true},
        {7, 3, true},     {13, 186, false}, {16, 2, false},  {17, 1, false},    {21, 1, false},
        {23, 6, true},    {25, 171, true},  {29, 2, false},  {32, 1925, false}, {33, 1550, false},
        {34, 600, false}, {40, 20, false},  {44, 20, false}, {47, 60, true},    {49, 620, false},
        {50, 780, false}, {51, 570, false}, {55, 3, true},   {59, 2, true},     {60, 42, false},
        {61, 6, false},   {63, 10, false},  {68, 9, true},   {70, 2, false},    {76, 1, false},
        {79, 7, true},    {82, 7, true},    {83, 2, true},   {253, 3, true},    {254, 1, false},
    };
    // The streamed register number tells which row failed.
    for (const auto& c : casos) {
        const auto info = TamanhoRegistrador(c.registrador);
        EXPECT_EQ(info.bytes, c.bytes) << c.registrador;
        EXPECT_EQ(info.bcd, c.bcd) << c.registrador;
    }
}

}  // namespace
}  // namespace zorv::bematech
