/*
 * Keeps the coupon footer data consistent over its life: it stores the MD5 without its label,
 * carries the lasting settings to another footer, and resets coupon values after a close.
 */
#include "fiscal/driver/fisc_ecf_rodape.h"

#include "core/ascii_case.h"

namespace zorv {

void TFiscECFRodape::SetMD5(const std::string& value) {
    if (value == fMD5) return;
    const std::string upper = AsciiUpper(value);
    // The order matters: "MD5" tried before "MD5:" would leave the colon in the stored value.
    for (const char* prefix : {"MD-5:", "MD5:", "MD5"}) {
        std::string p = prefix;
        if (upper.compare(0, p.size(), p) == 0) {
            fMD5 = value.substr(p.size());
            return;
        }
    }
    fMD5 = value;
}

void TFiscECFRodape::CopiaConfiguracao(const TFiscECFRodape& outro) {
    CupomMania = outro.CupomMania;
    MinasLegal = outro.MinasLegal;
    ParaibaLegal = outro.ParaibaLegal;
    NotaLegalDF.Imprimir = outro.NotaLegalDF.Imprimir;
    NotaLegalDF.ProgramaDeCredito = outro.NotaLegalDF.ProgramaDeCredito;
    Restaurante.Imprimir = outro.Restaurante.Imprimir;
    fMD5 = outro.fMD5;  // already without its prefix
}

void TFiscECFRodape::ClearPorCupom() {
    Dav.clear();
    NF.clear();
    DavOs.clear();
    PreVenda.clear();
    Restaurante.Imprimir = false;
    Restaurante.ECF = 0;
    Restaurante.CER = 0;
    Restaurante.COO = 0;
    NotaLegalDF.ValorICMS = 0;
    NotaLegalDF.ValorISS = 0;
    // The text is saved around the reset because it outlives the coupon, while the amounts, source
    // and key return to their defaults.
    std::string texto = Imposto.Texto;
    Imposto = TFiscECFRodapeImposto{};
    Imposto.Texto = texto;
}

}  // namespace zorv
