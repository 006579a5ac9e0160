/*
 * Builds the footer text of a fiscal coupon from the footer data, the consumer and values read
 * from the printer. MontaRodape asks five functions for one part each: identifiers, fuel fillings,
 * restaurant table, state programme and approximate taxes. A part that does not apply comes back
 * empty and is skipped; the others are trimmed and joined by line breaks. Printer values are
 * fetched through Leituras only in the branches that print them. The fuel fillings are used up by
 * the call, so they must be filled in again for the next coupon.
 */
#include "fiscal/monta_rodape.h"

#include <cmath>
#include <cstdio>

#include "core/delphi_format.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "core/trim.h"
#include "fiscal/driver/fisc_ecf_rodape.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv {
namespace {

const std::string kCRLF = "\r\n";
const std::string kLF = "\n";

// Strips punctuation from registration numbers: "12.345-6" becomes "123456".
std::string SoDigitos(const std::string& texto) {
    std::string digitos;
    for (char c : texto)
        if (c >= '0' && c <= '9') digitos += c;
    return digitos;
}

// A whole number with at least `digitos` digits ("%.6d"); a text that is no number counts 0.
std::string Zeros(long long valor, int digitos) {
    // The width is a minimum: 7 with six digits gives "000007", while 1234567 keeps its seven
    // digits.
    return Format("%." + std::to_string(digitos) + "d", {valor});
}
std::string Zeros(const std::string& texto, int digitos) {
    return Zeros(static_cast<long long>(StrToIntDef(Trim(texto), 0)), digitos);
}

std::string Valor(double v) {
    return FormatFloat(",#0.00", v);
}

// The subtotal in cents, truncated after removing the binary noise.
std::string Centavos(double subtotal) {
    // For 19.99 the product in binary is just under 1999 and a plain cast would give 1998;
    // rounding to nine decimals first gives 1999.
    return std::to_string(static_cast<long long>(TruncateAfterRound9(subtotal * 100, 0)));
}

double Percentual(double valor, double subtotal) {
    // A coupon without a subtotal has no share to show.
    return subtotal > 0 ? valor / subtotal * 100 : 0;
}

// The source starts a line of its own when there is one. The space before the key is added even if
// the key is blank; the trimming in MontaRodape removes it from the end.
std::string FonteEChave(const TFiscECFRodapeImposto& imposto) {
    std::string texto;
    if (!imposto.Fonte.empty()) texto += "\r\nFonte:" + imposto.Fonte;
    return texto + " " + Trim(imposto.Chave);
}

}  // namespace

std::string RodapeIdentificadores(const TFiscECFRodape& Info, const TFiscECFConsumidor& Consumidor,
                                  bool QuebraLinhaRodape) {
    // Without line breaks the identifiers follow one another with nothing between them, told apart
    // only by their prefixes.
    const std::string ql = QuebraLinhaRodape ? kCRLF : "";
    std::string r;
    if (!Trim(Info.MD5()).empty()) {
        r = "MD-5:" + Info.MD5();
        // The mark is joined to the MD-5, so without an MD-5 it is not printed. It also needs a
        // consumer document and Enviado already set when the footer is built.
        if (Info.NotaLegalDF.Imprimir && !Consumidor.Documento.empty() && Consumidor.Enviado)
            r += "\"NL\"";
    }
    if (!Info.PreVenda.empty()) r += ql + "PV" + Info.PreVenda;
    if (!Info.Dav.empty()) r += ql + "DAV" + Info.Dav;
    if (!Info.DavOs.empty()) r += ql + "DAV-OS" + Info.DavOs;
    if (!Info.NF.empty()) r += ql + "NF:" + Info.NF;
    return r;
}

std::string RodapeAbastecimentos(const TFiscECFRodape& Info) {
    std::string r;
    if (!Info.PostoCombustivel.Imprimir) return r;
    for (const auto& a : Info.PostoCombustivel.Itens) {
        // One line per filling. Bico is padded to two digits, and both Encerrante values to seven
        // whole digits and three decimals, so these columns keep their width from line to line.
        // The closing "A" marks an automatic one.
        r += kLF + "#CF:B" + Zeros(a->Bico, 2) + " EI" +
             FormatFloat("0000000.000", a->EncerranteInicial) + " EF" +
             FormatFloat("0000000.000", a->EncerranteFinal) + " V" +
             FormatFloat("0.000", a->Volume) + (a->Automatico ? "A" : "");
    }
    return r;
}

std::string RodapeRestaurante(const TFiscECFRodape& Info) {
    const auto& r = Info.Restaurante;
    if (!r.Imprimir) return "";
    // Without a positive COO there is no table check to refer to, and the line says so. Otherwise
    // ECF, CER and COO are padded to 3, 4 and 6 digits, with CER left out unless positive.
    if (r.COO <= 0) return kLF + "Mesa " + r.Mesa + " – SEM EMISSÃO DE CONFERÊNCIA DE MESA";
    std::string texto = kLF + "ECF:" + Zeros(r.ECF, 3) + " - Conf. de Mesa";
    if (r.CER > 0) texto += " - CER:" + Zeros(r.CER, 4);
    return texto + " – COO:" + Zeros(r.COO, 6);
}

// The programmes exclude one another: the first one switched on in the order tested supplies the
// text, and the later ones are ignored.
std::string RodapeProgramasEstaduais(const TFiscECFRodape& Info,
                                     const TFiscECFLeiturasRodape& Leituras) {
    if (Info.CupomMania) {
        // The message runs its fields together without separators, so the widths tell them apart:
        // up to 8 digits of the registration, 6 of the date, at least 6 of the coupon and 3 of the
        // printer. A registration shorter than 8 digits is taken whole.
        std::string ie = SoDigitos(Leituras.IE()).substr(0, 8);
        std::string data = FormatDateTime("ddmmyy", Leituras.DataHora());
        std::string coo = Zeros(Leituras.NumCupom(), 6);
        std::string ecf = Zeros(Leituras.NumECF(), 3);
        return kLF + "CUPOM MANIA, CONCORRA A PRÊMIOS" + kLF + "ENVIE SMS P/ 6789: " + ie + data +
               coo + ecf + kLF + "PROCON: Av. Rio Branco, 25 - Centro–RJ. Tel: 151" + kLF +
               "ALERJ - Rua da Alfandega, 8 - Tel. 0800 2827060";
    }
    if (Info.MinasLegal) {
        std::string cnpj = SoDigitos(Leituras.CNPJ());
        std::string data = FormatDateTime("ddmmyyyy", Leituras.DataHora());
        // Here the fields are separated by spaces and the amount goes in cents without a
        // separator: 45.90 is sent as 4590.
        return kLF + Format("MINAS LEGAL: %s %s %s", {cnpj, data, Centavos(Leituras.Subtotal())});
    }
    if (Info.ParaibaLegal) {
        std::string ie = SoDigitos(Leituras.IE());
        std::string data = FormatDateTime("ddmmyyyy", Leituras.DataHora());
        // The coupon number is used as read, without the padding applied for Cupom Mania.
        std::string coo = Leituras.NumCupom();
        return kLF + "PARAÍBA LEGAL – RECEITA CIDADÃ" + kLF +
               Format("TORPEDO PREMIADO: %s %s %s %s",
                      {ie, data, coo, Centavos(Leituras.Subtotal())});
    }
    if (Info.NotaLegalDF.Imprimir) {
        std::string texto;
        if (Info.NotaLegalDF.ProgramaDeCredito)
            texto = kLF + "ESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\n" +
                    "CONCESSÃO DE CRÉDITOS - LEI Nº 4.159/08.";
        // The <n> tags stay in the text as tags; turning them into printer codes is left to
        // whoever prints the footer.
        return texto + kLF + "<n>NOTA LEGAL:</n>" + " ICMS = " + Valor(Info.NotaLegalDF.ValorICMS) +
               " ISS = " + Valor(Info.NotaLegalDF.ValorISS);
    }
    return "";
}

std::string RodapeImposto(const TFiscECFRodape& Info, const TFiscECFLeiturasRodape& Leituras) {
    const auto& imp = Info.Imposto;
    // A single total takes precedence: when it is positive, the federal, state and municipal
    // values are not looked at.
    if (imp.ValorAproximado > 0) {
        double s = Leituras.Subtotal();
        double v = imp.ValorAproximado;
        // A custom text receives the value and then its percentage, so its placeholders must
        // follow that order.
        if (!imp.Texto.empty()) return Format(imp.Texto, {v, Percentual(v, s)});
        std::string texto =
            "Val.Aprox.Impostos R$" + Valor(v) + "(" + Valor(Percentual(v, s)) + "%)";
        if (!imp.Fonte.empty()) texto += " Fonte:" + imp.Fonte;
        return texto;
    }
    const double f = imp.ValorAproximadoFederal;
    const double e = imp.ValorAproximadoEstadual;
    const double m = imp.ValorAproximadoMunicipal;
    // Returns before the subtotal is read, so a coupon without tax values causes no reading for
    // this part.
    if (f <= 0 && e <= 0 && m <= 0) return "";

    const double s = Leituras.Subtotal();
    if (!imp.Texto.empty())
        return Format(imp.Texto, {f, Percentual(f, s), e, Percentual(e, s), m, Percentual(m, s)});
    // The long form prints the federal line even at zero and the other two only when positive. The
    // last line is what remains: a subtotal of 100 with 13 federal and 18 state leaves 69 for the
    // goods.
    if (!imp.ModoCompacto) {
        std::string texto =
            "Você pagou aproximadamente:\r\nR$ " + Valor(f) + " de tributos federais";
        if (e > 0) texto += "\r\nR$ " + Valor(e) + " de tributos estaduais";
        if (m > 0) texto += "\r\nR$ " + Valor(m) + " de tributos municipais";
        texto += "\r\nR$ " + Valor(s - f - e - m) + " pelos produtos/serviços";
        return texto + FonteEChave(imp);
    }
    if (e > 0 && m > 0)
        return "Trib aprox R$:" + Valor(f) + " Fed, " + Valor(e) + " Est e " + Valor(m) + " Mun" +
               FonteEChave(imp);
    // At most one of the state and municipal values is positive here, so a single amount at most
    // follows the "e".
    std::string texto = "Trib aprox R$:" + Valor(f) + " Federal e ";
    if (e > 0) texto += Valor(e) + " Estadual";
    if (m > 0) texto += Valor(m) + " Municipal";
    return texto + FonteEChave(imp);
}

std::string MontaRodape(TFiscECFRodape& Info, const TFiscECFConsumidor& Consumidor,
                        bool QuebraLinhaRodape, const TFiscECFLeiturasRodape& Leituras) {
    // The parts are evaluated in the order written, which is also their order on the coupon, and
    // all of them before the fillings are cleared below.
    const std::string partes[] = {
        RodapeIdentificadores(Info, Consumidor, QuebraLinhaRodape),
        RodapeAbastecimentos(Info),
        RodapeRestaurante(Info),
        RodapeProgramasEstaduais(Info, Leituras),
        RodapeImposto(Info, Leituras),
    };
    std::string rodape;
    for (const std::string& parte : partes) {
        std::string texto = Trim(parte);
        if (texto.empty()) continue;
        // The break goes in only between two parts that have text, so skipped ones leave no blank
        // lines.
        if (!rodape.empty()) rodape += kCRLF;
        rodape += texto;
    }
    // Info is taken by non-const reference for this: the fillings belong to one coupon and must
    // not appear on the next. The other footer fields keep their values. If building a part
    // throws, nothing has been cleared yet.
    Info.PostoCombustivel.Itens.clear();
    Info.PostoCombustivel.Imprimir = false;
    return Trim(rodape);
}

}  // namespace zorv
