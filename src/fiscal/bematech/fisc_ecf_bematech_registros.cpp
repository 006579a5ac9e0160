// The information getters of the Bematech driver: each one names the register or command it
// reads, with the fallbacks and caches of the printer variants, the totalizers block and
// the printer's state.
#include <algorithm>

#include "core/rounding.h"
#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/device/fisc_device.h"

namespace zorv {

using namespace bematech;

namespace {

bool Bit(unsigned valor, int bit) {
    return (valor >> bit) & 1u;
}

unsigned PrimeiroByte(const std::string& s) {
    // An empty reply counts as a zero byte, so each flag taken from it reads as off.
    return s.empty() ? 0u : static_cast<unsigned char>(s[0]);
}

double Centesimos(const std::string& digitos) {
    // The whole text is one number in hundredths: "1250" gives 12.50. The upper bound is kept at 1
    // or more so that empty text still makes a valid range.
    return RoundHalfEven(
        DigitosParaValor(digitos, 1, static_cast<int>(std::max<size_t>(digitos.size(), 1))), 2);
}

// Runs an optional read: the printer refusing the register means "nothing to say"; a
// failure of the line (no answer, a cut reply) passes up, or a wrong value would be shown.
template <class Leitura>
std::string Opcional(const TFiscECFBematech& ecf, Leitura&& leitura) {
    try {
        return leitura();
    } catch (const EFiscECFErro&) {
        // RecusouComando tells the two kinds of failure apart, as the exception type is the same
        // for both.
        if (!ecf.RecusouComando()) throw;
        return "";
    }
}

}  // namespace

// --- totalizers block

std::string TFiscECFBematech::BlocoTotalizadores() {
    // The block is fetched once and kept as digits until the cache is emptied, so a run of total
    // getters costs one command. Commands that change totals must therefore call
    // LimpaTotalizadores.
    if (fsTotalizadores.empty()) {
        const std::string bloco =
            (MFD || fpModoST3) ? Comando("W", 436, 5) : Comando(std::string(1, '\x1B'), 219, 15);
        fsTotalizadores = BcdParaTexto(bloco);
    }
    return fsTotalizadores;
}

double TFiscECFBematech::TotalDoBloco(int posicao) {
    // 7 bytes of BCD from byte `posicao`: 14 digits from digit 2 × posicao − 1.
    const int primeiro = 2 * posicao - 1;
    // Byte 113, for example, covers digits 225 to 238, and the next total at byte 120 starts at
    // digit 239.
    return RoundHalfEven(DigitosParaValor(BlocoTotalizadores(), primeiro, primeiro + 13), 2);
}

// --- counters and texts

TDateTime TFiscECFBematech::DataHora() {
    return DataDeDigitos(Registrador(23));
}

std::string TFiscECFBematech::NumCupom() {
    // Three BCD bytes make the six digits of the number.
    return TrimEspacos(BcdParaTexto(Comando(std::string(1, '\x1E'), 3)));
}

std::string TFiscECFBematech::NumECF() {
    // An empty answer is not held as a value: the register is asked again on the next call.
    // NumLoja and NumCRO work the same way.
    if (fsNumECF.empty()) fsNumECF = Registrador(14);
    return fsNumECF;
}

std::string TFiscECFBematech::NumLoja() {
    if (fsNumLoja.empty()) fsNumLoja = Registrador(15);
    return fsNumLoja;
}

std::string TFiscECFBematech::NumCRO() {
    if (fsNumCRO.empty()) fsNumCRO = Registrador(10);
    return fsNumCRO;
}

std::string TFiscECFBematech::NumCCF() {
    return MFD ? Opcional(*this, [&] { return Registrador(55); }) : "";
}

std::string TFiscECFBematech::NumSerie() {
    if (fpModoST3) {
        const bool reTentar = Config.ReTentar;
        // Retrying is switched off for this probe, because a refusal is an expected answer here.
        // The setting is put back on both ways out, before any rethrow.
        Config.ReTentar = false;
        try {
            std::string serie = TrimRaw(Registrador(40));
            Config.ReTentar = reTentar;
            return serie;
        } catch (const EFiscECFErro&) {
            Config.ReTentar = reTentar;
            // Older extended firmware refuses the register: the plain one has the number.
            // A line failure is no such answer and passes up.
            if (!RecusouComando()) throw;
        }
    }
    return TrimRaw(Registrador(0));
}

std::string TFiscECFBematech::NumSerieMFD() {
    return MFD ? TrimRaw(Registrador(58)) : "";
}

std::string TFiscECFBematech::NumVersao() {
    // Besides the version, this call finds out the kind of printer: it sets fpModoST3, MFD and
    // Termica, which other methods branch on. They hold the detected values only after it has run.
    if (!fsNumVersao.empty()) return fsNumVersao;
    TFiscDevice& dev = *Device();
    const int timeOut = dev.TimeOut();
    const bool reTentar = Config.ReTentar;
    std::string versao;
    bool estendida = false;
    Config.ReTentar = false;
    // The probe runs with a short timeout and no retries; the former values are saved above and
    // restored whether it succeeds or fails.
    dev.SetTimeOut(1);
    try {
        versao = Registrador(41);
        estendida = true;
    } catch (const EFiscECFErro&) {
        dev.SetTimeOut(timeOut);
        Config.ReTentar = reTentar;
        // Only a printer that answers and refuses the register is a plain one; silence or a
        // cut reply would make an extended printer pass for a plain one.
        if (!RecusouComando()) throw;
    }
    dev.SetTimeOut(timeOut);
    Config.ReTentar = reTentar;

    if (estendida) {
        fpModoST3 = true;
        // One register gives both the submodel, up to 20 characters from offset 15, and the mark
        // that sets MFD and Termica together. The blank after "TH" and "VIRTUAL" is part of the
        // match.
        const std::string sub = TrimRaw(Registrador(60));
        fsSubModeloECF = TrimEspacos(sub.size() > 15 ? sub.substr(15, 20) : "");
        MFD = Termica =
            sub.find("TH ") != std::string::npos || sub.find("VIRTUAL ") != std::string::npos;
    } else {
        MFD = false;
        versao = Registrador(1);
    }
    // Stored last, so if one of the reads above throws, the cache stays empty and the next call
    // probes again from the start.
    fsNumVersao = versao;
    return fsNumVersao;
}

std::string TFiscECFBematech::SubModeloECF() {
    if (!fpModoST3) return "";
    if (fsSubModeloECF.empty()) fsSubModeloECF = TrimRaw(Registrador(60));
    return fsSubModeloECF;
}

int TFiscECFBematech::NumVersaoInt() {
    return static_cast<int>(TextoParaInteiro(NumVersao()));
}

std::string TFiscECFBematech::NumUsuario() {
    // The answer for an inactive driver is not cached, so the real user is read once the printer
    // is active.
    if (!Ativo()) return "1";
    if (fsUsuario.empty()) fsUsuario = std::to_string(TextoParaInteiro(UsuarioAtual(), 1));
    return fsUsuario;
}

std::string TFiscECFBematech::NumReducoesZRestantes() {
    return MFD ? Registrador(59) : "";
}

std::string TFiscECFBematech::CNPJ() {
    // On a plain printer register 2 packs three texts of 18 characters: this one at offset 0, IE
    // at 18 and IM at 36.
    return fpModoST3 ? TrimRaw(Registrador(42))
                     : TrimEspacos(TrimRaw(Registrador(2)).substr(0, 18));
}

std::string TFiscECFBematech::IE() {
    if (fpModoST3) return TrimRaw(Registrador(43));
    const std::string r = TrimRaw(Registrador(2));
    // The size test keeps substr within the text when the register comes back short; the result is
    // then empty.
    return TrimEspacos(r.size() > 18 ? r.substr(18, 18) : "");
}

std::string TFiscECFBematech::IM() {
    if (fpModoST3) return TrimRaw(Registrador(44));
    const std::string r = TrimRaw(Registrador(2));
    return TrimEspacos(r.size() > 36 ? r.substr(36, 18) : "");
}

std::string TFiscECFBematech::Cliche() {
    return TrimRaw(Registrador(13));
}
std::string TFiscECFBematech::UsuarioAtual() {
    return Registrador(11);
}

TDateTime TFiscECFBematech::DataHoraSB() {
    // The base class is consulted only while the printer is free; in any other state the caller
    // gets a default date.
    return Estado() == estLivre ? TFiscECFClass::DataHoraSB() : TDateTime();
}

std::string TFiscECFBematech::PAF() {
    return fsPAF;
}
TDateTime TFiscECFBematech::DataMovimento() {
    return DataDeDigitos(Registrador(27));
}
TDateTime TFiscECFBematech::DataHoraUltimaReducaoZ() {
    return DataDeDigitos(Registrador(26));
}
double TFiscECFBematech::GrandeTotal() {
    return Centesimos(Registrador(3));
}

std::string TFiscECFBematech::NumCRZ() {
    return Registrador(9);
}
std::string TFiscECFBematech::NumCFC() {
    return Registrador(8);
}
std::string TFiscECFBematech::NumGNF() {
    return Registrador(7);
}
std::string TFiscECFBematech::NumGNFC() {
    return Registrador(53);
}
std::string TFiscECFBematech::NumCFD() {
    return Registrador(56);
}
std::string TFiscECFBematech::NumNCN() {
    return Registrador(57);
}
std::string TFiscECFBematech::NumGRG() {
    return MFD ? Opcional(*this, [&] { return Registrador(54); }) : "";
}
std::string TFiscECFBematech::NumCDC() {
    return MFD ? Opcional(*this, [&] { return Registrador(52); }) : "";
}
std::string TFiscECFBematech::NumCCDC() {
    // A fixed value, with no command sent.
    return "0000";
}
int TFiscECFBematech::NumUltimoItem() {
    return static_cast<int>(TextoParaInteiro(Registrador(12)));
}

// --- totals

double TFiscECFBematech::Subtotal() {
    std::string digitos;
    // Bit 0 of register 65 is the flag Estado reads as an open non-fiscal voucher; its subtotal is
    // in register 66. In other cases the coupon subtotal comes as 7 BCD bytes, or 14 digits.
    if (MFD && Bit(PrimeiroByte(Registrador(65)), 0))
        digitos = Registrador(66);
    else
        digitos = BcdParaTexto(Comando(std::string(1, '\x1D'), 7));
    return Centesimos(digitos);
}

double TFiscECFBematech::TotalPago() {
    const double pago = Centesimos(Registrador(22));
    // A negative reading is not passed on; the amount the driver itself holds is returned instead.
    return pago < 0 ? fpTotalPago : pago;
}

double TFiscECFBematech::TotalAcrescimos() {
    return Centesimos(Registrador(30));
}
double TFiscECFBematech::TotalCancelamentos() {
    return Centesimos(Registrador(4));
}
double TFiscECFBematech::TotalDescontos() {
    return Centesimos(Registrador(5));
}

double TFiscECFBematech::TotalIsencao() {
    // The argument here and in the getters below is a byte position, counted from 1, in the
    // totalizers block. Neighbouring totals are 7 bytes apart.
    return TotalDoBloco(113);
}
double TFiscECFBematech::TotalNaoTributado() {
    return TotalDoBloco(120);
}
double TFiscECFBematech::TotalSubstituicaoTributaria() {
    return TotalDoBloco(127);
}
double TFiscECFBematech::TotalIsencaoISSQN() {
    return TotalDoBloco(134);
}
double TFiscECFBematech::TotalNaoTributadoISSQN() {
    return TotalDoBloco(141);
}
double TFiscECFBematech::TotalSubstituicaoTributariaISSQN() {
    return TotalDoBloco(148);
}
double TFiscECFBematech::TotalDescontosISSQN() {
    return TotalDoBloco(176);
}
double TFiscECFBematech::TotalAcrescimosISSQN() {
    return TotalDoBloco(183);
}
double TFiscECFBematech::TotalCancelamentosISSQN() {
    return TotalDoBloco(190);
}
double TFiscECFBematech::TotalDescontosOPNF() {
    return TotalDoBloco(407);
}
double TFiscECFBematech::TotalAcrescimosOPNF() {
    return TotalDoBloco(414);
}
double TFiscECFBematech::TotalCancelamentosOPNF() {
    return TotalDoBloco(421);
}

double TFiscECFBematech::TotalTroco() {
    const std::string r = Comando(std::string("#") + static_cast<char>(32), 1925, 8);
    const std::string troco = r.size() >= 1343 ? r.substr(1343, 10) : "";
    // Ten BCD bytes give 20 digits, here with four decimals instead of the usual two.
    return RoundHalfEven(DigitosParaValor(BcdParaTexto(troco), 1, 20, 4), 4);
}

double TFiscECFBematech::VendaBruta() {
    double gtUltimaZ = 0;
    try {
        // Same block that DadosRZSemMFD reads: digits 3 to 20 are the grand total at the last
        // reduction.
        const std::string d = BcdParaTexto(Comando(">7", 308, 5));
        gtUltimaZ = DigitosParaValor(d, 3, 20);
        // A side effect NumCOOInicial relies on: the first document of the day is the one after
        // the reduction, so 000120 there gives 000121.
        fsNumCOOInicial = NumeroFixo(DigitosParaInteiro(d, 569, 574) + 1, 6);
    } catch (const EFiscECFErro&) {
        if (!RecusouComando()) throw;  // a line failure would make the grand total today's
        gtUltimaZ = 0;                 // no last reduction: the whole grand total is today's
    }
    // With a grand total of 1500.00 now and 1200.00 at the last reduction, the day's gross sales
    // are 300.00.
    return RoundHalfEven(GrandeTotal() - gtUltimaZ, 2);
}

std::string TFiscECFBematech::NumCOOInicial() {
    if (!fsNumCOOInicial.empty()) return fsNumCOOInicial;
    if (MFD) {
        try {
            const long long coo = DigitosParaInteiro(Registrador(72), 7, 12);
            // The number found plus 2 is capped at the current document: 100 gives 102, or 101 if
            // the printer has only reached 101. Zero is not accepted and leaves the choice to the
            // fallback.
            if (coo > 0)
                fsNumCOOInicial = NumeroFixo(std::min(coo + 2, TextoParaInteiro(NumCupom())), 6);
        } catch (const EFiscECFErro&) {  // refused: the last-reduction block below gives it
            if (!RecusouComando()) throw;
        }
    }
    // Called only for the number it stores; the sales figure is discarded. If the printer refuses
    // that block too, the result stays empty.
    if (fsNumCOOInicial.empty()) VendaBruta();
    return fsNumCOOInicial;
}

// --- flags

bool TFiscECFBematech::EstadoReg17Bit(int bit) {
    return Bit(PrimeiroByte(Registrador(17)), bit);
}

bool TFiscECFBematech::PermiteISS() {
    return MFD && Bit(PrimeiroByte(Registrador(76)), 4);
}

bool TFiscECFBematech::GavetaAberta() {
    return PrimeiroByte(Comando(std::string(1, 23), 1)) != 0;
}

bool TFiscECFBematech::PoucoPapel() {
    // No command is sent: this looks at the status byte the driver already holds.
    return Bit(fpST1, 6);
}

bool TFiscECFBematech::HorarioVerao() {
    return EstadoReg17Bit(2);
}

bool TFiscECFBematech::Arredonda() {
    // Zero means not asked yet; after that 'S' or 'N' answers without going to the printer.
    if (fcArredonda == 0) {
        unsigned modo = 0;
        try {
            modo = PrimeiroByte(Registrador(28));
        } catch (const EFiscECFErro&) {    // refused: counts as truncating
            if (!RecusouComando()) throw;  // a line failure is not cached as a mode
        }
        fcArredonda = modo != 0 ? 'S' : 'N';
    }
    return fcArredonda == 'S';
}

bool TFiscECFBematech::ChequePronto() {
    return !Bit(PrimeiroByte(Comando(">0", 1)), 5);
}

// --- state

TFiscECFTipoDocumento TFiscECFBematech::TipoUltimoDocumento() {
    const unsigned s = PrimeiroByte(Registrador(17));
    // Bits 0 and 1 are those Estado reads as sale and payment in progress, so bit 5 counts only
    // when neither is set.
    return Bit(s, 5) && !Bit(s, 0) && !Bit(s, 1) ? kDocumentoCupomFiscal : kDocumentoOutro;
}

TFiscECFEstado TFiscECFBematech::Estado() {
    if (!Ativo()) {
        fpEstado = estNaoInicializada;
        return fpEstado;
    }
    // The tests go from the most specific to the least: payment wins over sale when both bits are
    // set, and register 65 is read only if neither is.
    const unsigned s = PrimeiroByte(Registrador(17));
    TFiscECFEstado estado = estDesconhecido;
    if (Bit(s, 1))
        estado = estPagamento;
    else if (Bit(s, 0))
        estado = estVenda;
    else if (MFD && Termica) {
        try {
            const unsigned m = PrimeiroByte(Registrador(65));
            if (Bit(m, 0))
                estado = estNaoFiscal;
            else if (Bit(m, 1) || Bit(m, 2))
                estado = estRelatorio;
        } catch (const EFiscECFErro&) {  // refused: the flags of register 17 decide
            if (!RecusouComando()) throw;
        }
    }
    if (estado == estDesconhecido) {
        // The blocked flag and the date check matter only when no open document or report was
        // found.
        if (Bit(s, 3)) {
            estado = estBloqueada;
        } else {
            estado = estLivre;
            const std::string movimento = Registrador(27);
            // A movement date of all zeros means no day is pending. Otherwise it is compared with
            // the first six digits of the printer's clock, and a different day calls for a Z
            // reduction before new sales.
            if (movimento != "000000" && movimento != Registrador(23).substr(0, 6))
                estado = estRequerZ;
        }
    }
    fpEstado = estado;
    return fpEstado;
}

}  // namespace zorv
