/*
 * Checks how the printer's status bytes, and the code that accompanies them in the extended
 * protocol, become message text. In the plain protocol each set bit adds a line ended by CR LF,
 * except for paper low and, for a status request, the open coupon. In the extended protocol the
 * bits tell that there is an error and the code picks the single message. The library's own return
 * codes are formatted separately.
 */
#include "fiscal/bematech/status_messages.h"

#include <gtest/gtest.h>

namespace zorv::bematech {
namespace {

TEST(StatusMessages, TablesHoldEveryCode) {
    EXPECT_STREQ(kMensagensST1[0], "Número de parâmetros de CMD inválido");
    EXPECT_STREQ(kMensagensST2[7], "Tipo de parâmetro de CMD inválido");
    EXPECT_STREQ(kMensagensST3[0], "Comando ok");
    EXPECT_STREQ(kMensagensST3[11], "Impressora sem papel");
    EXPECT_STREQ(kMensagensST3[165],
                 "Descrição do primeiro item do Bilhete de passagem diferente de “TARIFA”");
    EXPECT_STREQ(kMensagensST3[218], "Cancelamento de Acréscimo/Desconto não permitido");
    // An entry left blank in the middle of the table would otherwise show up as an error without
    // text.
    for (const char* texto : kMensagensST3) EXPECT_NE(std::string(texto), "");
}

// 0x05 sets ST1 bits 0 and 2, and 0x01 sets ST2 bit 0. Lines follow the bit number, ST1 before
// ST2, so the ST2 line lands between the two from ST1.
TEST(MensagensStatus, PlainProtocolInterleavesST1AndST2Bits) {
    EXPECT_EQ(MensagensStatus(0x05, 0x01, 0, false, false),
              "Número de parâmetros de CMD inválido\r\n"
              "Comando não executado\r\n"
              "Comando inexistente\r\n");
}

TEST(MensagensStatus, PaperLowAloneIsNoError) {
    EXPECT_EQ(MensagensStatus(0x40, 0, 0, false, false), "");
    EXPECT_EQ(MensagensStatus(0x40, 0x10, 0, false, false), "Alíquota não programada\r\n");
}

TEST(MensagensStatus, CouponOpenIsNoErrorOnlyForTheStatusRequest) {
    EXPECT_EQ(MensagensStatus(0x02, 0, 0, false, true), "");
    EXPECT_EQ(MensagensStatus(0x02, 0, 0, false, false), "Cupom aberto\r\n");
}

TEST(MensagensStatus, EndOfPaperAloneVersusWithOtherBits) {
    EXPECT_EQ(MensagensStatus(0x80, 0, 0, false, false), "Fim de papel\r\n");
    EXPECT_TRUE(SomenteFimDePapel(0x80, 0));
    // With other bits it is a general error listing them all but paper low.
    EXPECT_EQ(MensagensStatus(0xC1, 0, 0, false, false),
              "Número de parâmetros de CMD inválido\r\nFim de papel\r\n");
    EXPECT_FALSE(SomenteFimDePapel(0xC1, 0));
    EXPECT_FALSE(SomenteFimDePapel(0x80 | 0x01, 0));
    // Code 11 is "Impressora sem papel" in kMensagensST3, and with it the extra bit 0 of 0x81 no
    // longer turns the answer to false.
    EXPECT_TRUE(SomenteFimDePapel(0x81, 11));
}

TEST(MensagensStatus, ExtendedProtocolUsesTheST3Code) {
    struct Caso {
        uint8_t st1, st2;
        uint16_t st3;
        const char* texto;
    };
    const Caso casos[] = {
        {0x01, 0x00, 14, "Alíquota não programada\r\n"},
        {0x00, 0x01, 218, "Cancelamento de Acréscimo/Desconto não permitido\r\n"},
        {0x01, 0x01, 0, ""},    // code 0 is "command ok"
        {0x01, 0x01, 219, ""},  // beyond the table
        {0x00, 0x00, 14, ""},   // no status bit: no error whatever the code
    };
    for (const auto& c : casos)
        EXPECT_EQ(MensagensStatus(c.st1, c.st2, c.st3, true, false), c.texto) << c.st3;
}

}  // namespace
}  // namespace zorv::bematech

#include "fiscal/bematech/library_messages.h"

namespace zorv::bematech {
namespace {

TEST(MensagemRetornoBiblioteca, CodeAndItsMessage) {
    EXPECT_EQ(MensagemRetornoBiblioteca(-6), "Cod.: -6 - Impressora Desligada ou Desconectada");
    EXPECT_EQ(MensagemRetornoBiblioteca(0), "Cod.: 0 - Erro de Comunicação !");
    // A code without a text yields the number alone, with no trailing dash.
    EXPECT_EQ(MensagemRetornoBiblioteca(-9), "Cod.: -9");
}

}  // namespace
}  // namespace zorv::bematech
