#include "fiscal/driver/texto_ecf.h"

#include <iconv.h>

#include <cerrno>
#include <string_view>

#include "core/text_codec.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {
namespace {

// Decodes one UTF-8 character at `i`; returns false on an invalid sequence.
bool ProximoCaractere(std::string_view s, size_t& i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra;
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
    } else {
        return false;
    }
    if (i + extra >= s.size()) return false;
    cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return true;
}

// Base letter of a Latin-1 accented character; 0 when there is none.
char LetraBase(char32_t cp) {
    static constexpr const char* kLatin1 =  // U+00C0 .. U+00FF
        "AAAAAAACEEEEIIII"                  // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
        "DNOOOOO*OUUUUYTs"                  // Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
        "aaaaaaaceeeeiiii"                  // à … ï
        "dnooooo/ouuuuyty";                 // ð … ÿ
    if (cp >= 0xC0 && cp <= 0xFF) {
        char c = kLatin1[cp - 0xC0];
        return (c == '*' || c == '/') ? 0 : c;
    }
    if (cp == 0xAA) return 'a';  // ª
    if (cp == 0xBA) return 'o';  // º
    return 0;
}

std::string NomeControle(unsigned code) {
    switch (code) {
        case 0:
            return "[NUL]";
        case 1:
            return "[SOH]";
        case 2:
            return "[STX]";
        case 3:
            return "[ETX]";
        case 5:
            return "[ENQ]";
        case 6:
            return "[ACK]";
        case 8:
            return "[BS]";
        case 9:
            return "[TAB]";
        case 10:
            return "[LF]";
        case 12:
            return "[FF]";
        case 13:
            return "[CR]";
        case 17:
            return "[WAK]";
        case 21:
            return "[NAK]";
        case 27:
            return "[ESC]";
        case 28:
            return "[FS]";
        case 29:
            return "[GS]";
        default:
            if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
            return "[" + std::to_string(code) + "]";
    }
}

std::string Iconv(const std::string& texto, const std::string& de, const std::string& para) {
    iconv_t cd = iconv_open(para.c_str(), de.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EFiscECFErro("Página de código não suportada: " + (de == "UTF-8" ? para : de));
    std::string out;
    std::string in = texto;
    char* pin = in.data();
    size_t left = in.size();
    char buffer[256];
    while (left > 0) {
        char* pout = buffer;
        size_t room = sizeof(buffer);
        size_t r = iconv(cd, &pin, &left, &pout, &room);
        out.append(buffer, pout);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';  // a character the other side has no place for
            ++pin;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string RemoveAcentos(const std::string& texto) {
    std::string out;
    out.reserve(texto.size());
    std::string_view s = texto;
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        if (!ProximoCaractere(s, i, cp)) {  // a stray byte of another code page
            ++i;
            out += ' ';
            continue;
        }
        if (char base = LetraBase(cp)) {
            out += base;
        } else if (cp == 8 || cp == 10 || cp == 13 || (cp >= 32 && cp <= 126)) {
            out += static_cast<char>(cp);
        } else {
            out += ' ';
        }
    }
    return out;
}

std::string TraduzLinhaLog(const std::string& texto) {
    std::string out;
    out.reserve(texto.size() + 16);
    if (IsValidUtf8(texto)) {
        std::string_view s = texto;
        size_t i = 0;
        char32_t cp;
        while (i < s.size() && ProximoCaractere(s, i, cp)) out += NomeControle(cp);
    } else {
        for (unsigned char c : texto) out += NomeControle(c);
    }
    return out;
}

std::string CodificaPagina(const std::string& texto, uint16_t pagina) {
    switch (pagina) {
        case 0:
            return RemoveAcentos(texto);
        case 850:
            return Utf8ToCp850(texto);
        case 1252:
            return Utf8ToCp1252(texto);
        default:
            return Iconv(texto, "UTF-8", "CP" + std::to_string(pagina));
    }
}

std::string DecodificaPagina(const std::string& bytes, uint16_t pagina) {
    switch (pagina) {
        case 0:
            return bytes;
        case 850:
            return Cp850ToUtf8(bytes);
        case 1252:
            return Cp1252ToUtf8(bytes);
        default:
            return Iconv(bytes, "CP" + std::to_string(pagina), "UTF-8");
    }
}

std::string FormatOuTexto(const std::string& pattern, const std::vector<FormatArg>& args) {
    try {
        return Format(pattern, args);
    } catch (const std::exception&) {
        return pattern;
    }
}

bool IgualSemCase(const std::string& a, const std::string& b) {
    return Utf8Upper(a) == Utf8Upper(b);
}

bool ComecaCom(const std::string& texto, const std::string& prefixo) {
    return texto.compare(0, prefixo.size(), prefixo) == 0;
}

}  // namespace zorv
