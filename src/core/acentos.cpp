#include "core/acentos.h"

#include "core/text_codec.h"

namespace zorv {

char LetraSemAcento(char32_t letra) {
    static constexpr const char* kLatin1 =  // U+00C0 .. U+00FF; '*' has no plain letter
        "AAAAAAACEEEEIIII"                  // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
        "DNOOOOO*OUUUUYTs"                  // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
        "aaaaaaaceeeeiiii"                  // à … ï
        "dnooooo*ouuuuyty";                 // ð … ÿ
    if (letra >= 0xC0 && letra <= 0xFF) {
        const char c = kLatin1[letra - 0xC0];
        return c == '*' ? 0 : c;
    }
    switch (letra) {
        case U'ª':
            return 'a';
        case U'º':
            return 'o';
        case U'Ÿ':
            return 'Y';
        default:
            return 0;
    }
}

std::string RemoveAcentos(const std::string& texto) {
    std::string out;
    out.reserve(texto.size());
    size_t i = 0;
    while (i < texto.size()) {
        const char32_t cp = NextUtf8CodePoint(texto, i);
        // The printer's table covers Latin-1; a stray byte of another code page, or any
        // other character, becomes a blank.
        const char base = cp <= 0xFF ? LetraSemAcento(cp) : 0;
        if (base) {
            out += base;
        } else if (cp == 8 || cp == 10 || cp == 13 || (cp >= 32 && cp <= 126)) {
            out += static_cast<char>(cp);
        } else {
            out += ' ';
        }
    }
    return out;
}

}  // namespace zorv
