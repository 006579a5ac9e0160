/*
 * Checks the helpers that turn numbers, amounts, text and dates into fixed-width fields, and those
 * that read such values back. Numbers and amounts are filled with leading zeros and refused when
 * too long, while free text is filled with trailing spaces or cut. The cases sit mostly at the
 * edges: the last value that fits, exact halves, non-finite doubles, impossible dates. The tests
 * share no fixture or state, so their order doesn't matter.
 */
#include "fiscal/bematech/parametros.h"

#include <cmath>
#include <limits>

#include "fiscal/driver/fisc_ecf_erro.h"

#include <gtest/gtest.h>

namespace zorv::bematech {
namespace {

TEST(NumeroFixo, PadsOrRefusesANumberTooLongForTheField) {
    EXPECT_EQ(NumeroFixo(2, 4), "0002");
    EXPECT_EQ(NumeroFixo(0, 3), "000");
    EXPECT_EQ(NumeroFixo(9999, 4), "9999");
    EXPECT_THROW(NumeroFixo(123456, 4), EFiscECFCMDInvalido);
}

TEST(ValorFixo, RefusesAValueThatDoesNotFitInsteadOfCuttingIt) {
    // 1.234.567,89 in thousandths has 10 digits: cut to 9 it would be sold as 123.456,78.
    EXPECT_THROW(ValorFixo(1234567.89, 3, 9), EFiscECFCMDInvalido);
    EXPECT_EQ(ValorFixo(999999.999, 3, 9), "999999999");
    // Finite, but 1e308 times 1000 passes the largest double (about 1.8e308), so it has to be
    // refused like the infinity below.
    EXPECT_THROW(ValorFixo(1e308, 3, 7), EFiscECFCMDInvalido);
    EXPECT_THROW(ValorFixo(std::numeric_limits<double>::infinity(), 2, 14), EFiscECFCMDInvalido);
    EXPECT_THROW(ValorFixo(std::nan(""), 2, 14), EFiscECFCMDInvalido);
    EXPECT_EQ(ValorFixo(9999.999, 3, 7), "9999999");
    EXPECT_THROW(ValorFixo(9999.9995, 3, 7), EFiscECFCMDInvalido);  // rounds up to 10000,000
}

TEST(ValorFixo, ScalesAndRoundsHalvesToEven) {
    struct Caso {
        double valor;
        int casas, largura;
        const char* texto;
    };
    // The sign doesn't reach the field: -1.5 gives the digits of 150. For 1.005 the scaled value
    // is 100.5 on paper, and the even neighbour is 100.
    const Caso casos[] = {
        {1.5, 2, 8, "00000150"},
        {1.234, 3, 8, "00001234"},
        {1.5, 3, 7, "0001500"},
        {10, 2, 14, "00000000001000"},
        {-1.5, 2, 14, "00000000000150"},
        {0, 2, 14, "00000000000000"},
        {0.125, 2, 4, "0012"},  // exact half goes to the even neighbour
        {0.135, 2, 4, "0014"},
        {1.005, 2, 4, "0100"},
        {0.1 + 0.2, 2, 4, "0030"},  // binary noise does not leak into the digits
        {18, 2, 4, "1800"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorFixo(c.valor, c.casas, c.largura), c.texto) << c.valor;
}

TEST(TextoFixo, PadsOrCuts) {
    EXPECT_EQ(TextoFixo("123", 13), "123          ");
    EXPECT_EQ(TextoFixo("ARROZ BRANCO TIPO 1", 5), "ARROZ");
    EXPECT_EQ(TextoFixo("", 2), "  ");
    EXPECT_EQ(TrimEspacos("  a b  "), "a b");
    EXPECT_EQ(TrimEspacos("\ta\n "), "\ta\n");  // only spaces are blanks here
    EXPECT_EQ(TrimEspacos("   "), "");
}

TEST(Datas, DayMonthTwoDigitYear) {
    EXPECT_EQ(DataDDMMAA(EncodeDate(2024, 1, 31)), "310124");
    DateParts p{2024, 3, 5, 14, 7, 9};
    EXPECT_EQ(DataHoraDDMMAAHHNNSS(EncodeDateTime(p)), "050324140709");
}

TEST(ArredondaABNT, HalfGoesUpOnOddCentOrWithFurtherDecimals) {
    struct Caso {
        double valor, esperado;
    };
    // The cent before the half decides: 1.235 has an odd 3 and goes up, 1.245 has an even 4 and
    // stays. 3 * 1.115 is 3.345 on paper, so 3.34 is due whatever tiny binary error the product
    // carries.
    const Caso casos[] = {
        {1.234, 1.23}, {1.236, 1.24},     {1.235, 1.24},       // odd cent: up
        {1.245, 1.24}, {1.2451, 1.25},    {1.24500001, 1.25},  // even cent: up only with more
        {2.5, 2.5},    {3 * 1.115, 3.34},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(ArredondaABNT(c.valor), c.esperado) << c.valor;
}

TEST(TemMaisCasas, ComparesWithItselfRounded) {
    EXPECT_FALSE(TemMaisCasas(1.5, 2));
    EXPECT_FALSE(TemMaisCasas(1.23, 2));
    EXPECT_TRUE(TemMaisCasas(1.234, 2));
    EXPECT_TRUE(TemMaisCasas(1.5, 0));
}

TEST(TextoParaInteiro, NumbersOrTheDefault) {
    EXPECT_EQ(TextoParaInteiro(" 310 "), 310);
    // The leading 01 is not taken as a number: text that isn't wholly an integer gives the
    // default.
    EXPECT_EQ(TextoParaInteiro("01.00.00", 7), 7);
    EXPECT_EQ(TextoParaInteiro("", 1), 1);
}

}  // namespace
}  // namespace zorv::bematech

namespace zorv::bematech {
namespace {

TEST(DataDeDigitos, ReadsDatesAndDateTimesOfThePrinter) {
    EXPECT_EQ(DataDeDigitos("310124"), EncodeDate(2024, 1, 31));
    DateParts p{2024, 3, 5, 14, 7, 9};
    EXPECT_EQ(DataDeDigitos("050324140709"), EncodeDateTime(p));
    // Year 99 falls in 1999 while 24 falls in 2024, so two digits are placed in a century.
    EXPECT_EQ(DataDeDigitos("311299"), EncodeDate(1999, 12, 31));
    // No date kept, or garbage: 0.
    EXPECT_EQ(DataDeDigitos("000000").value, 0);
    EXPECT_EQ(DataDeDigitos("000000140709").value, 0);
    // 31 February is well formed but not a date.
    EXPECT_EQ(DataDeDigitos("310224").value, 0);
    EXPECT_EQ(DataDeDigitos("31").value, 0);
}

TEST(TrimRaw, DropsBlanksAndFillingNuls) {
    // The explicit length keeps the two NULs, which the literal alone would lose.
    EXPECT_EQ(TrimRaw(std::string(" 5708\0\0", 7)), "5708");
    EXPECT_EQ(TrimRaw(std::string("\0\0", 2)), "");
}

}  // namespace
}  // namespace zorv::bematech
