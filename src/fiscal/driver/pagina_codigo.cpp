/*
 * Converts text to and from the printer's code page, turning the codec's std::invalid_argument
 * into EFiscECFErro so that callers handle one error type.
 */
#include "fiscal/driver/pagina_codigo.h"

#include <stdexcept>

#include "core/accents.h"
#include "core/text_codec.h"
#include "fiscal/driver/fisc_ecf_erro.h"

namespace zorv {

std::string CodificaPagina(const std::string& texto, uint16_t pagina) {
    if (pagina == 0) return RemoveAcentos(texto);
    try {
        return Utf8ToCodePage(texto, pagina);
    } catch (const std::invalid_argument& e) {  // a page this system cannot convert to
        throw EFiscECFErro(e.what());
    }
}

std::string DecodificaPagina(const std::string& bytes, uint16_t pagina) {
    // Page 0 is not symmetrical: encoding removes accents, while decoding returns the bytes
    // untouched.
    if (pagina == 0) return bytes;
    try {
        return CodePageToUtf8(bytes, pagina);
    } catch (const std::invalid_argument& e) {
        throw EFiscECFErro(e.what());
    }
}

}  // namespace zorv
