/*
 * Checks conversion between UTF-8 and the two single-byte code pages, then the helpers that count,
 * cut, change case and clean UTF-8 text. Positions and lengths are in characters, not bytes, and
 * malformed input is replaced or kept, without raising.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Includes the zero byte, so the conversions must go by the string's length and not stop at a
// terminator.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(TextCodec, EveryByteOfBothCodePagesRoundTrips) {
    const std::string bytes = AllBytes();
    std::string cp1252 = Cp1252ToUtf8(bytes);
    std::string cp850 = Cp850ToUtf8(bytes);
    EXPECT_TRUE(IsValidUtf8(cp1252));
    EXPECT_TRUE(IsValidUtf8(cp850));
    // 256 characters plus an exact way back mean that no byte is lost and no two bytes share a
    // character.
    EXPECT_EQ(Utf8Length(cp1252), 256u);
    EXPECT_EQ(Utf8Length(cp850), 256u);
    EXPECT_EQ(Utf8ToCp1252(cp1252), bytes);
    EXPECT_EQ(Utf8ToCp850(cp850), bytes);
}

TEST(TextCodec, KnownCharactersOfEachCodePage) {
    EXPECT_EQ(Cp1252ToUtf8("P\xC3O \x80 \x93x\x94 \xE7"), "PÃO € “x” ç");
    // The literal is split because a hex escape takes in every hex digit after it: "\x805" would
    // be read as one escape.
    EXPECT_EQ(Utf8ToCp1252("AÇÃO €5 Ÿ"),
              "A\xC7\xC3O \x80"
              "5 \x9F");
    EXPECT_EQ(Cp850ToUtf8("\x80\x87\xC6\xC7\xA6\xF8"), "ÇçãÃª°");
    EXPECT_EQ(Utf8ToCp850("ÇÃO ª"), "\x80\xC7O \xA6");
    // No place in the code page: a question mark, one per character.
    EXPECT_EQ(Utf8ToCp1252("a☃b😀"), "a?b?");
    EXPECT_EQ(Utf8ToCp850("€"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");  // a stray byte is one unknown character
}

TEST(TextCodec, Utf8ValidationAndLegacyDecoding) {
    for (const char* good : {"", "abc", "ação", "€", "😀"}) EXPECT_TRUE(IsValidUtf8(good)) << good;
    // In order: a cut sequence, a wrong second byte, an overlong form, a surrogate, a value above
    // U+10FFFF, a stray byte, and a three-byte character missing its last byte.
    for (const char* bad :
         {"\xC3", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF", "\xE2\x82"})
        EXPECT_FALSE(IsValidUtf8(bad));
    // Text that is not valid UTF-8 is read as code page 1252; valid UTF-8 is kept as it is.
    EXPECT_EQ(DecodeLegacyText("S\xC3O"), "SÃO");
    EXPECT_EQ(DecodeLegacyText("SÃO"), "SÃO");
}

TEST(TextCodec, CountsAndCutsByCharacters) {
    const std::string text = "PÃO FRANCÊS";
    EXPECT_EQ(Utf8Length(text), 11u);
    EXPECT_EQ(Utf8Left(text, 2), "PÃ");
    EXPECT_EQ(Utf8Left(text, 50), text);
    // Positions start at zero: 4 is the "F", after "PÃO" and the space.
    EXPECT_EQ(Utf8Mid(text, 4, 6), "FRANCÊ");
    EXPECT_EQ(Utf8Mid(text, 20, 3), "");
    EXPECT_EQ(Utf8Left("", 3), "");
}

TEST(TextCodec, PortugueseUpperAndLowerCase) {
    // "ß" has no single capital in these code pages and stays.
    EXPECT_EQ(Utf8Upper("ação é já coração ñ ü ÿ œ ß 1,5"), "AÇÃO É JÁ CORAÇÃO Ñ Ü Ÿ Œ ß 1,5");
    // "×" sits among the capitals in Latin-1 but is no letter, so it must not shift to "÷".
    EXPECT_EQ(Utf8Lower("AÇÃO É JÁ Ÿ Š ×"), "ação é já ÿ š ×");
    EXPECT_EQ(Utf8Upper("a\xFF"
                        "b"),
              "A\xFF"
              "B");  // stray bytes are kept
}

TEST(TextCodec, RemovesControlCharactersKeepingTextAndOptionallyLineFeeds) {
    const std::string sujo =
        "ARROZ\n\tTIPO\a 1\r\x7f"
        "\xC3\xA7"
        "\x1b"
        "E";
    EXPECT_EQ(RemoveControlChars(sujo),
              "ARROZTIPO 1\xC3\xA7"
              "E");
    EXPECT_EQ(RemoveControlChars(sujo, true),
              "ARROZ\nTIPO 1\xC3\xA7"
              "E");
    // The length is given because the literal would otherwise end at its zero byte.
    EXPECT_EQ(RemoveControlChars(std::string("a\0b", 3)), "ab");
}

}  // namespace
}  // namespace zorv
