/*
 * Checks the frame functions on literal bytes, with no port or printer involved. MontaFrame wraps
 * a command for sending, AvaliaFimLeitura judges from the bytes received so far whether a reply
 * has ended, and SeparaResposta splits the reply into data and status. A length of -1 stands for a
 * reply of variable length, and the boolean selects the extended variant, whose status has a
 * third, two-byte field. The s suffix on the literals matters: without it a string would end at
 * its first zero byte.
 */
#include "fiscal/bematech/frame.h"

#include "fiscal/driver/fisc_ecf_erro.h"

#include <gtest/gtest.h>

namespace zorv::bematech {
namespace {

using namespace std::string_literals;

// The length 4 counts the variant byte, the command and two checksum bytes. Only the variant byte
// differs, 1B or 1C, so the sum moves from 2E to 2F.
TEST(MontaFrame, StatusCommandInBothVariants) {
    EXPECT_EQ(MontaFrame("\x13", false), "\x02\x04\x00\x1b\x13\x2e\x00"s);
    EXPECT_EQ(MontaFrame("\x13", true), "\x02\x04\x00\x1c\x13\x2f\x00"s);
}

TEST(MontaFrame, ChecksumCarriesTheQuotientInItsSecondByte) {
    // ESC (0x1B) + 0xFF + 0x12 = 0x12C.
    EXPECT_EQ(ChecksumFrame("\x1b\xff\x12"), "\x2c\x01"s);
    EXPECT_EQ(MontaFrame("\xff\x12", false), "\x02\x05\x00\x1b\xff\x12\x2c\x01"s);
}

// The sum is 27 + 300 * 65 = 19527, 0x4C47, so the frame ends in 47 4C. The checksum starts at
// index 304, after three header bytes and 301 of body.
TEST(MontaFrame, LengthIsLowByteFirstAndCountsBodyAndChecksum) {
    const std::string cmd(300, 'A');  // body 301 bytes, NB 303 = 0x012F
    const std::string frame = MontaFrame(cmd, false);
    ASSERT_EQ(frame.size(), 3u + 301u + 2u);
    EXPECT_EQ(frame.substr(0, 3), "\x02\x2f\x01"s);
    const unsigned soma = 0x1B + 300 * 'A';
    EXPECT_EQ(static_cast<unsigned char>(frame[304]), soma & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(frame[305]), (soma / 256) & 0xFF);
}

// With no command there is no frame at all, not even a header around an empty body.
TEST(MontaFrame, EmptyCommandGivesNothing) {
    EXPECT_EQ(MontaFrame("", true), "");
}

// The plain variant has no ST3, which therefore stays zero.
TEST(SeparaResposta, FixedLengthPlain) {
    const auto r = SeparaResposta("123\x40\x01"s, 3, false);
    EXPECT_EQ(r.dados, "123");
    EXPECT_EQ(r.st1, 0x40);
    EXPECT_EQ(r.st2, 0x01);
    EXPECT_EQ(r.st3, 0);
}

TEST(SeparaResposta, FixedLengthExtendedReadsST3LowByteFirst) {
    const auto r = SeparaResposta("AB\x80\x00\x0b\x01"s, 2, true);
    EXPECT_EQ(r.dados, "AB");
    EXPECT_EQ(r.st1, 0x80);
    EXPECT_EQ(r.st2, 0);
    EXPECT_EQ(r.st3, 0x010B);
}

// The order is reversed here: the status comes first and the data runs up to the ETX. The line
// feed inside the text is kept.
TEST(SeparaResposta, VariableLengthStatusFirstAndETXDropped) {
    const auto plano = SeparaResposta("\x00\x00linha 1\nlinha 2\x03"s, -1, false);
    EXPECT_EQ(plano.dados, "linha 1\nlinha 2");
    EXPECT_EQ(plano.st1, 0);
    const auto estendido = SeparaResposta("\x02\x00\x07\x00texto\x03"s, -1, true);
    EXPECT_EQ(estendido.dados, "texto");
    EXPECT_EQ(estendido.st1, 2);
    EXPECT_EQ(estendido.st3, 7);
}

TEST(SeparaResposta, ShortReplyIsAnErrorNeverParsed) {
    // Fixed length: payload and status bytes of the variant; variable: the status bytes.
    struct Caso {
        std::string bruta;
        int tamanho;
        bool st3;
    };
    // Each reply is at least one byte short. With a length of 3 the extended variant needs 3 + 4 =
    // 7 bytes and the plain one 3 + 2 = 5; with -1 the status alone needs 4 or 2, and a length of
    // 0 still needs its two status bytes.
    const Caso casos[] = {
        {"12\x05"s, 3, true}, {"123\x00\x00\x00"s, 3, true}, {"123\x40"s, 3, false},
        {"\x09"s, -1, false}, {"\x00\x00\x00"s, -1, true},   {""s, 0, false},
    };
    for (const auto& c : casos)
        EXPECT_THROW(SeparaResposta(c.bruta, c.tamanho, c.st3), EFiscECFSemResposta)
            << c.bruta.size() << " bytes, tamanho " << c.tamanho;
    EXPECT_EQ(SeparaResposta("\x40\x00"s, 0, false).st1, 0x40);  // exactly complete
}

// A refused command returns its status without the promised data. Two bytes in place of five, or
// four in place of 24, are accepted because ST2 is 0x80; the caller gets empty data and must look
// at the status.
TEST(SeparaResposta, RefusalWithTheStatusAloneHasNoPayload) {
    const auto plano = SeparaResposta("\x00\x80"s, 3, false);
    EXPECT_EQ(plano.dados, "");
    EXPECT_EQ(plano.st2, 0x80);
    const auto estendido = SeparaResposta("\x00\x80\x04\x00"s, 20, true);
    EXPECT_EQ(estendido.dados, "");
    EXPECT_EQ(estendido.st3, 4);
    // Status bytes that report no error, or a paper-low notice alone, are a cut value.
    EXPECT_THROW(SeparaResposta("\x00\x00"s, 3, false), EFiscECFSemResposta);
    EXPECT_THROW(SeparaResposta("\x40\x00"s, 3, false), EFiscECFSemResposta);
    // Having exactly the four status bytes is not enough: with ST1 at 01 and both ST2 and ST3 at
    // zero, this still counts as a cut value.
    EXPECT_THROW(SeparaResposta("\x01\x00\x00\x00"s, 3, true), EFiscECFSemResposta);
}

TEST(AvaliaFimLeitura, FixedLengthCountsTheStatusBytesOfTheVariant) {
    EXPECT_EQ(AvaliaFimLeitura(std::string(6, 'x'), 3, true), FimLeitura::Incompleta);
    EXPECT_EQ(AvaliaFimLeitura(std::string(7, 'x'), 3, true), FimLeitura::Completa);
    EXPECT_EQ(AvaliaFimLeitura(std::string(4, 'x'), 3, false), FimLeitura::Incompleta);
    EXPECT_EQ(AvaliaFimLeitura(std::string(5, 'x'), 3, false), FimLeitura::Completa);
    // The status bytes of a refusal alone: complete unless more bytes follow within a second.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x80"s, 3, false), FimLeitura::AguardaSilencio);
    EXPECT_EQ(AvaliaFimLeitura("\x00\x80\x04\x00"s, 3, true), FimLeitura::AguardaSilencio);
    // Two of the four status bytes of the extended variant are not yet a refusal.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x80"s, 3, true), FimLeitura::Incompleta);
    EXPECT_EQ(AvaliaFimLeitura("\x00\x00"s, 3, false), FimLeitura::Incompleta);
}

TEST(AvaliaFimLeitura, VariableLength) {
    // An error status comes without data and ends the reply at once.
    EXPECT_EQ(AvaliaFimLeitura("\x04\x00"s, -1, false), FimLeitura::Completa);
    EXPECT_EQ(AvaliaFimLeitura("\x00\x01"s, -1, false), FimLeitura::Completa);
    EXPECT_EQ(AvaliaFimLeitura("\x00"s, -1, false), FimLeitura::Incompleta);
    // With a clean status and no known length, text without an ETX can only mean that more is to
    // come.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x00texto"s, -1, false), FimLeitura::Incompleta);
    // Even with the ETX as last byte the reading is not closed at once, as more bytes may still
    // follow it.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x00texto\x03"s, -1, false), FimLeitura::AguardaSilencio);
    // In the extended protocol the error status is complete with its ST3.
    EXPECT_EQ(AvaliaFimLeitura("\x04\x00"s, -1, true), FimLeitura::Incompleta);
    EXPECT_EQ(AvaliaFimLeitura("\x04\x00\x01\x00"s, -1, true), FimLeitura::Completa);
    // The ETX counts only within the last six bytes.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x00\x03"
                               "abcdef"s,
                               -1, false),
              FimLeitura::Incompleta);
    // Five characters after the ETX leave it as the first of the last six bytes, so it counts;
    // with six, as above, it falls outside. The literal is split because a to f are hex digits and
    // would be absorbed by \x03.
    EXPECT_EQ(AvaliaFimLeitura("\x00\x00\x03"
                               "abcde"s,
                               -1, false),
              FimLeitura::AguardaSilencio);
}

}  // namespace
}  // namespace zorv::bematech
