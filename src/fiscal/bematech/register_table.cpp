/*
 * Tells how long the answer of an information register is and how its bytes are coded. The table
 * holds ranges of register numbers that share a size and a coding, and a linear search returns the
 * first range holding the number, or a default.
 */
#include "fiscal/bematech/register_table.h"

namespace zorv::bematech {

namespace {

constexpr bool kRaw = false;
constexpr bool kBCD = true;

// Both ends of the range belong to it; a single register has the same number twice.
struct LinhaRegistradores {
    int primeiro;
    int ultimo;
    int bytes;
    bool bcd;
};

// clang-format off
constexpr LinhaRegistradores kRegistradores[] = {
    {0, 0, 15, kRaw},
    {16, 16, 2, kRaw}, {29, 29, 2, kRaw}, {70, 70, 2, kRaw},
    {2, 2, 33, kRaw},
    {3, 3, 9, kBCD}, {68, 68, 9, kBCD},
    {4, 5, 7, kBCD}, {22, 22, 7, kBCD}, {30, 30, 7, kBCD}, {66, 66, 7, kBCD}, {77, 82, 7, kBCD},
    {6, 7, 3, kBCD}, {27, 27, 3, kBCD}, {31, 31, 3, kBCD}, {41, 41, 3, kBCD},
        {54, 56, 3, kBCD}, {67, 67, 3, kBCD}, {253, 253, 3, kBCD},
    {13, 13, 186, kRaw},
    {17, 17, 1, kRaw}, {20, 21, 1, kRaw}, {28, 28, 1, kRaw}, {65, 65, 1, kRaw},
        {74, 76, 1, kRaw}, {254, 254, 1, kRaw},
    {23, 23, 6, kBCD}, {26, 26, 6, kBCD}, {64, 64, 6, kBCD}, {72, 72, 6, kBCD},
    {24, 24, 18, kBCD}, {73, 73, 18, kBCD},
    {25, 25, 171, kBCD},
    {32, 32, 1925, kRaw},
    {33, 33, 1550, kRaw},
    {34, 34, 600, kRaw},
    {40, 40, 20, kRaw}, {42, 44, 20, kRaw}, {58, 58, 20, kRaw},
    {47, 47, 60, kBCD},
    {48, 48, 570, kRaw}, {51, 51, 570, kRaw},
    {49, 49, 620, kRaw},
    {50, 50, 780, kRaw},
    {60, 60, 42, kRaw},
    {61, 61, 6, kRaw},
    {62, 63, 10, kRaw},
};
// clang-format on

}  // namespace

// Register 80 falls in the row 77 to 82 and gives 7 bytes of BCD.
InfoRegistrador TamanhoRegistrador(int registrador) {
    for (const auto& linha : kRegistradores)
        if (registrador >= linha.primeiro && registrador <= linha.ultimo)
            return {linha.bytes, linha.bcd};
    // Register 1, for example, has no row and ends here, as does a negative number, so the caller
    // can't tell a default from a listed size.
    return {2, kBCD};
}

}  // namespace zorv::bematech
