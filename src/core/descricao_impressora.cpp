#include "core/descricao_impressora.h"

#include "core/accents.h"
#include "core/text_codec.h"

namespace zorv {
namespace {

// The punctuation removed from descriptions sent to the printer, by glyph (´ and ¨ are the
// Windows-1252 characters 180 and 168).
constexpr char32_t kPunctuation[] = {
    U'.', U',', U'<', U'>', U';', U':', U'/', U'?', U'\\', U'´', U'`', U'[', U']', U'{', U'}',
    U'=', U'+', U'-', U'_', U')', U'(', U'*', U'&', U'¨',  U'%', U'$', U'#', U'!', U'"', U'\'',
};

// Accented letters the stripper leaves as they are: it plains the vowels, ç and y, and keeps
// letters such as ñ, å and ø and the ordinals ª and º.
constexpr char32_t kKeptLetters[] = {
    U'Å', U'Æ', U'Ð', U'Ñ', U'Ø', U'Þ', U'ß', U'å', U'æ', U'ð', U'ñ', U'ø', U'þ', U'ª', U'º',
};

// The plain letter that replaces `c`, or 0 when `c` stays.
char PlainLetter(char32_t c) {
    for (char32_t kept : kKeptLetters)
        if (kept == c) return 0;
    return LetraSemAcento(c);
}

bool IsPunctuation(char32_t c) {
    for (char32_t p : kPunctuation)
        if (p == c) return true;
    return false;
}

}  // namespace

std::string TirarCaracteresEspeciais(const std::string& text, bool replaceWithSpace) {
    std::string replaced;
    replaced.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t c = NextUtf8CodePoint(text, pos);
        if (c == kInvalidUtf8) {
            replaced.append(text, start, pos - start);  // not ours to judge: kept
            continue;
        }
        if (IsPunctuation(c)) {
            if (replaceWithSpace) replaced += ' ';
            continue;
        }
        if (char plain = PlainLetter(c))
            replaced += plain;
        else
            replaced.append(text, start, pos - start);
    }
    // Any run of spaces becomes one space; no trimming.
    std::string out;
    out.reserve(replaced.size());
    for (char c : replaced)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

}  // namespace zorv
