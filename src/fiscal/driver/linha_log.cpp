/*
 * Makes a text readable in a log line: printable ASCII stays as it is, and other codes become a
 * name or number in brackets, so STX, "A", CR gives "[STX]A[CR]".
 */
#include "fiscal/driver/linha_log.h"

#include "core/text_codec.h"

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
            // Codes without a name of their own fall to their decimal number, such as 127 to
            // "[127]".
            if (code >= 32 && code <= 126) return std::string(1, static_cast<char>(code));
            return "[" + std::to_string(code) + "]";
    }
}

}  // namespace

std::string TraduzLinhaLog(const std::string& texto) {
    std::string out;
    out.reserve(texto.size() + 16);
    // Valid UTF-8 is read by character, so "é" gives one "[233]" instead of two byte codes. Other
    // data, such as raw printer replies, is shown byte by byte.
    if (IsValidUtf8(texto)) {
        size_t i = 0;
        while (i < texto.size()) out += NomeControle(NextUtf8CodePoint(texto, i));
    } else {
        for (unsigned char c : texto) out += NomeControle(c);
    }
    return out;
}

}  // namespace zorv
