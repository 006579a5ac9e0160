#include "core/acentos.h"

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

}  // namespace zorv
