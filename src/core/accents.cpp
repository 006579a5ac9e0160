#include "core/accents.h"

#include "core/text_codec.h"

#include <array>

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

namespace {

char Maiuscula(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The folded form of U+0080..U+00FF as UTF-8: the plain capital where the accent table has
// one, the character's own capital otherwise (× and ÷ stay).
const std::array<std::string, 128>& DobrasLatin1() {
    static const std::array<std::string, 128> tabela = [] {
        std::array<std::string, 128> t;
        for (char32_t c = 0x80; c <= 0xFF; ++c) {
            const char base = LetraSemAcento(c);
            std::string original;
            AppendUtf8(original, c);
            t[c - 0x80] = base ? std::string(1, Maiuscula(base)) : Utf8Upper(original);
        }
        return t;
    }();
    return tabela;
}

}  // namespace

void DobrarParaPesquisa(std::string_view texto, std::string& saida) {
    saida.clear();
    const auto& latin1 = DobrasLatin1();
    for (size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c < 0x80) {  // the common case, kept inline
            saida += Maiuscula(static_cast<char>(c));
            ++i;
            continue;
        }
        const size_t inicio = i;
        const char32_t cp = NextUtf8CodePoint(texto, i);
        if (cp == kInvalidUtf8)
            saida += texto[inicio];
        else if (cp <= 0xFF)
            saida += latin1[cp - 0x80];
        else if (const char base = LetraSemAcento(cp))
            saida += Maiuscula(base);
        else
            saida += Utf8Upper(texto.substr(inicio, i - inicio));
    }
}

std::string DobrarParaPesquisa(std::string_view texto) {
    std::string saida;
    DobrarParaPesquisa(texto, saida);
    return saida;
}

std::vector<std::pair<std::string, char>> LetrasDobradas() {
    std::vector<std::pair<std::string, char>> letras;
    // ª and º, Latin-1 and Ÿ: the accent table's letters.
    for (char32_t c = 0xAA; c <= 0x178; ++c) {
        const char base = LetraSemAcento(c);
        if (!base) continue;
        std::string letra;
        AppendUtf8(letra, c);
        letras.emplace_back(std::move(letra), base);
    }
    return letras;
}

}  // namespace zorv
