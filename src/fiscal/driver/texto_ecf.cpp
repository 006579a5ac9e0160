/*
 * Prepares texts for the printer and for its log. RemoveAcentos reduces a text to plain characters
 * and also serves CodificaPagina for page 0, while TraduzLinhaLog spells out each character or
 * byte through NomeControle. The remaining helpers format without throwing standard exceptions and
 * compare texts.
 */
#include "fiscal/driver/texto_ecf.h"

#include <stdexcept>

#include "core/acentos.h"
#include "core/text_codec.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {
namespace {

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
            // Codes without a name above are kept if printable, otherwise shown in decimal: 65
            // gives "A", 127 gives "[127]".
            if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
            return "[" + std::to_string(code) + "]";
    }
}

}  // namespace

std::string RemoveAcentos(const std::string& texto) {
    std::string out;
    out.reserve(texto.size());
    size_t i = 0;
    while (i < texto.size()) {
        // Takes i by reference and moves it past the character read, which is what advances the
        // loop.
        const char32_t cp = NextUtf8CodePoint(texto, i);
        // The printer's table covers Latin-1; a stray byte of another code page, or any
        // other character, becomes a blank.
        const char base = cp <= 0xFF ? LetraSemAcento(cp) : 0;
        // Zero means no base letter was found, so the character falls through to the tests below.
        if (base) {
            // Backspace, line feed and carriage return pass unchanged; other control characters,
            // tab included, become blanks.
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
    // Decides for the whole text: a single invalid sequence makes every byte be shown separately,
    // so an accented letter then appears as two codes.
    if (IsValidUtf8(texto)) {
        size_t i = 0;
        while (i < texto.size()) out += NomeControle(NextUtf8CodePoint(texto, i));
    } else {
        for (unsigned char c : texto) out += NomeControle(c);
    }
    return out;
}

std::string CodificaPagina(const std::string& texto, uint16_t pagina) {
    if (pagina == 0) return RemoveAcentos(texto);
    try {
        return Utf8ToCodePage(texto, pagina);
    } catch (const std::invalid_argument& e) {  // a page this system cannot convert to
        throw EFiscECFErro(e.what());
    }
}

std::string DecodificaPagina(const std::string& bytes, uint16_t pagina) {
    if (pagina == 0) return bytes;
    try {
        return CodePageToUtf8(bytes, pagina);
    } catch (const std::invalid_argument& e) {
        throw EFiscECFErro(e.what());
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
    // Upper-cases as UTF-8 rather than byte by byte, so accented letters can match too.
    return Utf8Upper(a) == Utf8Upper(b);
}

bool ComecaCom(const std::string& texto, const std::string& prefixo) {
    // A text shorter than the prefix compares as different, and an empty prefix matches any text.
    return texto.compare(0, prefixo.size(), prefixo) == 0;
}

}  // namespace zorv
