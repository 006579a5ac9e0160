/*
 * Pins the bytes on the line in both directions: how a command is framed and summed, how the
 * parser cuts frames out of a stream and recovers from bad ones, and where the status goes in a
 * reply.
 */
#include "ecf-emulator/frame.h"

#include <gtest/gtest.h>

namespace zorv::emulator {
namespace {

using namespace std::string_literals;

// The lead byte tells the protocols apart, 0x1B plain and 0x1C extended, and it is part of the
// sum, which goes from 0x2E to 0x2F.
TEST(Frame, StatusRequestFramesAreTheDocumentedBytes) {
    EXPECT_EQ(BuildFrame("\x13", false), "\x02\x04\x00\x1b\x13\x2e\x00"s);
    EXPECT_EQ(BuildFrame("\x13", true), "\x02\x04\x00\x1c\x13\x2f\x00"s);
}

TEST(Frame, ChecksumCarriesTheQuotientInTheLastByte) {
    // ESC (0x1B) + 0xFF + 0x12 = 0x12C.
    EXPECT_EQ(Checksum("\x1b\xff\x12"s), "\x2c\x01"s);
}

TEST(FrameParser, CutsFramesOutOfAStreamFedInPieces) {
    FrameParser parser;
    // The two bytes in front belong to no frame and must be skipped.
    std::string stream = "\xff\x00"s + BuildFrame("\x13", false) + BuildFrame("#\x29", true);
    for (char c : stream) parser.Feed(std::string(1, c));
    auto first = parser.Next();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->checksumOk);
    EXPECT_EQ(first->lead, 0x1B);
    EXPECT_EQ(first->cmd, "\x13");
    auto second = parser.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lead, 0x1C);
    EXPECT_EQ(second->cmd, "#\x29");
    EXPECT_FALSE(parser.Next());
}

TEST(FrameParser, FlagsABadChecksumAndAnImpossibleLength) {
    FrameParser parser;
    parser.Feed("\x02\x04\x00\x1b\x13\x2f\x00"s);  // checksum one too high
    auto bad = parser.Next();
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->checksumOk);

    // The impossible length is reported as a bad frame of its own, and the good frame right behind
    // it must not be lost.
    parser.Feed("\x02\x01\x00"s + BuildFrame("\x13", false));  // NB below the minimum
    auto refused = parser.Next();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->checksumOk);
    auto good = parser.Next();
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->checksumOk);
}

// ST3 is sent low byte first, so 0x0102 becomes 02 01; the plain protocol leaves it out.
TEST(Reply, FixedRepliesEndWithTheStatusAndVariableOnesStartWithIt) {
    Status status{0x40, 0x01, 0x0102};
    EXPECT_EQ(BuildFixedReply("AB", status, false), "AB\x40\x01"s);
    EXPECT_EQ(BuildFixedReply("AB", status, true), "AB\x40\x01\x02\x01"s);
    EXPECT_EQ(BuildVariableReply("text", status, true), "\x40\x01\x02\x01text\x03"s);
}

}  // namespace
}  // namespace zorv::emulator
