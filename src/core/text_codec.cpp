/*
 * Converts between UTF-8 and single-byte code pages, and cuts, counts and changes the case of
 * UTF-8 text. NextUtf8CodePoint is the one decoder: validation, counting, case mapping and the
 * table-driven encoding all walk the text through it and so agree on what a character is. Code
 * pages 850 and 1252 use the two tables in both directions, indexed by byte to decode and searched
 * by code point to encode; other pages go through iconv. A malformed byte counts as one character,
 * and each walk decides for itself what to do with it.
 */
#include "core/text_codec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace zorv {
namespace {

// Byte → Unicode code point. The five bytes Windows-1252 leaves undefined (81 8D 8F 90 9D)
// map to the control characters of the same value, as Windows itself does.
constexpr std::array<char16_t, 256> kCp1252 = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x20AC, 0x0081, 0x201A, 0x0192,
    0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB,
    0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3,
    0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB,
    0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Indexed like the table above. The two agree below 0x80 and differ beyond it: byte 0x80 is Ç here
// and € in Windows-1252.
constexpr std::array<char16_t, 256> kCp850 = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B,
    0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2,
    0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9,
    0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Lies above U+10FFFF, the last code point, so no decoded character can be mistaken for it.
constexpr char32_t kInvalid = kInvalidUtf8;

}  // namespace

// The caller must make sure that `pos` is inside the text, because the first byte is read without
// a check. Each call moves `pos` on by at least one byte, so loops over a text end. Example: C3 A3
// gives 0x03 from the lead byte, then (0x03 << 6) | 0x23 = 0xE3, which is ã.
char32_t NextUtf8CodePoint(std::string_view s, size_t& pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra;
    char32_t cp, min;
    // The high bits of the lead byte tell how many continuation bytes follow; `min` is the
    // smallest code point that really needs that length.
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        // A continuation byte with no lead before it, or a byte from F8 up, cannot start a
        // character.
        ++pos;
        return kInvalid;
    }
    // The last byte needed sits at pos + extra, so a sequence cut off by the end of the text is
    // refused before anything past it is read.
    if (pos + extra >= s.size()) {
        ++pos;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char cc = static_cast<unsigned char>(s[pos + i]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a valid character starting at the byte that broke
            // the sequence is still found by the next call.
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for zero, along with surrogates and values beyond
    // Unicode.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += extra + 1;
    return cp;
}

// Appends one to four bytes by the size of the code point: U+20AC (€) takes the three-byte branch
// and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    // kInvalidUtf8 lands here too and is written as U+FFFD, the replacement character. Callers
    // that want to keep or refuse bad bytes must test for it first.
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

char32_t NextCodePoint(std::string_view s, size_t& pos) {
    return NextUtf8CodePoint(s, pos);
}

std::string FromSingleByte(std::string_view bytes, const std::array<char16_t, 256>& table) {
    std::string out;
    // Only a first guess, with a quarter added for characters that grow to two or three bytes; the
    // string still expands when needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    // char may be signed, so without the cast a byte from 0x80 up could become a negative index.
    for (char b : bytes) AppendUtf8(out, table[static_cast<unsigned char>(b)]);
    return out;
}

// Writes one byte per code point, so the result is as long as the text's character count.
// Malformed input gives one '?' per bad byte.
std::string ToSingleByte(std::string_view utf8, const std::array<char16_t, 256>& table) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = NextCodePoint(utf8, pos);
        char byte = '?';
        // ASCII needs no search, as the table maps it to itself. The length test comes first and
        // keeps the index inside the table.
        if (cp < 0x80 && table[cp] == cp) {
            byte = static_cast<char>(cp);
        } else if (cp != kInvalid) {
            // Other characters are looked for in the upper half only: € is found at 0x80 in
            // Windows-1252, but is absent from code page 850 and stays '?'.
            for (int b = 0x80; b < 256; ++b) {
                if (table[b] == cp) {
                    byte = static_cast<char>(b);
                    break;
                }
            }
        }
        out += byte;
    }
    return out;
}

// Through the system's converter; a character the other side has no place for becomes '?'.
std::string Iconv(std::string_view texto, const std::string& de, const std::string& para) {
    iconv_t cd = iconv_open(para.c_str(), de.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("Página de código não suportada: " +
                                    (de == "UTF-8" ? para : de));
    std::string out;
    // iconv takes a pointer to non-const characters, hence a copy of the input.
    std::string in(texto);
    char* pin = in.data();
    size_t left = in.size();
    char buffer[256];
    while (left > 0) {
        char* pout = buffer;
        size_t room = sizeof(buffer);
        size_t r = iconv(cd, &pin, &left, &pout, &room);
        out.append(buffer, pout);
        // E2BIG only means that the 256-byte buffer is full. iconv has already moved `pin` and
        // `left` past what it converted, so the loop saves the output and goes on from there.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++pin;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

// Upper ⇄ lower pairs outside ASCII: the Latin-1 letters (except ß, which has no single
// upper case, and ÿ, paired with Ÿ) and the Latin letters Windows-1252 adds.
struct CasePair {
    char32_t lower, upper;
};
constexpr CasePair kExtraCase[] = {
    {0x00FF, 0x0178},  // ÿ Ÿ
    {0x0153, 0x0152},  // œ Œ
    {0x0161, 0x0160},  // š Š
    {0x017E, 0x017D},  // ž Ž
};

char32_t ToUpper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // Latin-1 keeps the two cases 32 apart: ã (E3) becomes Ã (C3). F7 is the division sign, and
    // subtracting 32 would turn it into the multiplication sign.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    for (const CasePair& p : kExtraCase)
        if (cp == p.lower) return p.upper;
    return cp;
}

char32_t ToLower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    // The same range seen from the other side. D7 is the multiplication sign, and the range stops
    // at DE because DF is ß.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    for (const CasePair& p : kExtraCase)
        if (cp == p.upper) return p.lower;
    return cp;
}

// `map` takes one code point and returns one, so the number of characters does not change.
template <typename Map>
std::string MapCase(std::string_view utf8, Map map) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t start = pos;
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp == kInvalid)
            out.append(utf8.substr(start, pos - start));  // kept as found
        else
            AppendUtf8(out, map(cp));
    }
    return out;
}

// Byte offset of character `chars` (or the end).
size_t ByteOffset(std::string_view utf8, size_t chars) {
    // Characters differ in length, so the offset is found by walking from the start, and the cost
    // grows with `chars`. The result never exceeds the size of the text, which makes it valid for
    // substr.
    size_t pos = 0;
    while (chars > 0 && pos < utf8.size()) {
        NextCodePoint(utf8, pos);
        --chars;
    }
    return pos;
}

}  // namespace

// Stops at the first malformed byte; empty text is valid.
bool IsValidUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size())
        if (NextCodePoint(text, pos) == kInvalid) return false;
    return true;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    return ToSingleByte(utf8, kCp1252);
}
std::string Cp1252ToUtf8(std::string_view bytes) {
    return FromSingleByte(bytes, kCp1252);
}
std::string Utf8ToCp850(std::string_view utf8) {
    return ToSingleByte(utf8, kCp850);
}
std::string Cp850ToUtf8(std::string_view bytes) {
    return FromSingleByte(bytes, kCp850);
}

std::string Utf8ToCodePage(std::string_view utf8, uint16_t page) {
    switch (page) {
        case 850:
            return Utf8ToCp850(utf8);
        case 1252:
            return Utf8ToCp1252(utf8);
        default:
            // The page number becomes an iconv name, so 437 is asked for as "CP437".
            return Iconv(utf8, "UTF-8", "CP" + std::to_string(page));
    }
}

std::string CodePageToUtf8(std::string_view bytes, uint16_t page) {
    switch (page) {
        case 850:
            return Cp850ToUtf8(bytes);
        case 1252:
            return Cp1252ToUtf8(bytes);
        default:
            return Iconv(bytes, "CP" + std::to_string(page), "UTF-8");
    }
}

// UTF-8 has to be tried first, because the cp1252 table accepts every byte and would never refuse.
// The bytes E3 6F are not valid UTF-8 and are read as "ão". The choice covers the whole text: a
// single malformed byte makes all of it be read as cp1252.
std::string DecodeLegacyText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

// Counts code points, so a letter followed by a separate combining accent counts as two.
size_t Utf8Length(std::string_view utf8) {
    size_t pos = 0, count = 0;
    while (pos < utf8.size()) {
        NextCodePoint(utf8, pos);
        ++count;
    }
    return count;
}

std::string Utf8Left(std::string_view utf8, size_t chars) {
    return std::string(utf8.substr(0, ByteOffset(utf8, chars)));
}

// For "ação" with firstChar 1 and chars 2, the text is cut at byte 1 and the next 4 bytes are
// kept, giving "çã". A start past the end gives an empty string, and a count that is too large
// stops at the end.
std::string Utf8Mid(std::string_view utf8, size_t firstChar, size_t chars) {
    size_t begin = ByteOffset(utf8, firstChar);
    std::string_view rest = utf8.substr(begin);
    return std::string(rest.substr(0, ByteOffset(rest, chars)));
}

std::string RemoveControlChars(std::string_view text, bool keepLineFeed) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Working byte by byte does not break UTF-8, since the bytes of a multi-byte character are
        // all 0x80 or above. Tabs and carriage returns are dropped even when line feeds are kept.
        if ((b >= 32 && b != 127) || (keepLineFeed && c == '\n')) out += c;
    }
    return out;
}

std::string Utf8Upper(std::string_view utf8) {
    return MapCase(utf8, ToUpper);
}
std::string Utf8Lower(std::string_view utf8) {
    return MapCase(utf8, ToLower);
}

// Both sides are folded to upper case, so "AÇÃO" equals "ação", while "acao" differs because
// accents are kept. Malformed bytes must match exactly.
bool IgualSemCase(const std::string& a, const std::string& b) {
    return Utf8Upper(a) == Utf8Upper(b);
}

// Compares bytes, so case matters here. A text shorter than the prefix gives false, and an empty
// prefix gives true.
bool ComecaCom(const std::string& texto, const std::string& prefixo) {
    return texto.compare(0, prefixo.size(), prefixo) == 0;
}

}  // namespace zorv
