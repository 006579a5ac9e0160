// The data of the last Z reduction read from a Bematech printer: the 308-byte block of the
// printers without a detail-tape memory, or the 621-byte block of those with one, laid out
// digit by digit into the shared Z-reduction record.
#include "core/rounding.h"
#include "fiscal/bematech/bcd.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/driver/dados_rz.h"

namespace zorv {

using namespace bematech;

namespace {

// A value of the block: the digits at [primeiro, ultimo], in hundredths.
double Valor(const std::string& d, int primeiro, int ultimo) {
    // Digit positions here count from 1 and include both ends, so a 14-digit field such as 21 to
    // 34 is read as hundredths and rounded half to even at two decimals.
    return RoundHalfEven(DigitosParaValor(d, primeiro, ultimo), 2);
}

int Contador(const std::string& d, int primeiro, int ultimo) {
    return static_cast<int>(DigitosParaInteiro(d, primeiro, ultimo));
}

bool EhNumero(const std::string& texto) {
    // Empty text is rejected outright, as the loop alone would let it pass for a number.
    if (texto.empty()) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string TFiscECFBematech::DadosUltimaReducaoZ() {
    TFiscECFDadosRZ& rz = DadosRZ();
    // The record is shared, and the block readers append rates and vouchers to it, so it is
    // cleared before anything is filled in.
    rz.Limpar();
    rz.DataECF = DataHora();
    rz.NumSerie = NumSerie();
    rz.NumSerieMFD = NumSerieMFD();
    rz.NumECF = NumECF();
    rz.NumLoja = NumLoja();
    // The results are ignored at this point; the block reader chosen below calls the same getters
    // again and walks the lists. Managerial reports are asked for only with MFD, since only
    // DadosRZComMFD copies them.
    Aliquotas();
    ComprovantesNaoFiscais();
    if (MFD) RelatoriosGerenciais();

    if (MFD)
        DadosRZComMFD();
    else
        DadosRZSemMFD();
    // Runs once the block's figures are in the record and before the text is assembled from it.
    rz.CalculaValoresVirtuais();
    return rz.MontaDadosReducaoZ();
}

void TFiscECFBematech::DadosRZSemMFD() {
    TFiscECFDadosRZ& rz = DadosRZ();
    SetComandoLOG("GetDadosUltimaReducaoZ");
    // This path takes both counters from the printer's registers, whereas DadosRZComMFD cuts them
    // out of its block.
    rz.NumCRZ = static_cast<int>(TextoParaInteiro(NumCRZ()));
    rz.NumCRO = static_cast<int>(TextoParaInteiro(NumCRO()));
    // Two digits per BCD byte: 308 bytes give 616 digits, which bounds every position used below.
    const std::string d = BcdParaTexto(Comando(">7", 308, 5));

    // The grand total is 18 digits wide; the other amounts of this block take 14.
    rz.GrandeTotal = Valor(d, 3, 20);
    rz.TotalCancelamentos = Valor(d, 21, 34);
    rz.TotalDescontos = Valor(d, 35, 48);
    int k = 0;
    for (const auto& a : Aliquotas()) {
        auto copia = std::make_unique<TFiscECFAliquota>();
        copia->Assign(a);
        // Totals follow the order of the rate list: k = 0 reads digits 113 to 126 and k = 15 reads
        // 323 to 336, ending just before the exemption total at 337. A rate past the sixteenth has
        // no slot and gets zero.
        copia->Total = k < 16 ? Valor(d, 113 + 14 * k, 126 + 14 * k) : 0;
        // The record takes ownership of the copy, so setting Total on it leaves the driver's own
        // rate list untouched.
        rz.AdicionaAliquota(std::move(copia));
        ++k;
    }
    rz.TotalIsencao = Valor(d, 337, 350);
    rz.TotalNaoTributado = Valor(d, 351, 364);
    rz.TotalSubstituicaoTributaria = Valor(d, 365, 378);
    // The block holds the numbered vouchers 01..11; withdrawal and supply are not in it.
    for (const auto& cnf : ComprovantesNaoFiscais()) {
        auto& copia = rz.NaoFiscais.New();
        copia = cnf;
        // An index that is not purely digits becomes 0, which falls outside 1 to 11 and so yields
        // a zero total. Voucher 01 reads digits 379 to 392, voucher 11 reads 519 to 532.
        const long long numero = EhNumero(cnf.Indice) ? TextoParaInteiro(cnf.Indice) : 0;
        copia.Total = numero >= 1 && numero <= 11
                          ? Valor(d, 379 + 14 * static_cast<int>(numero - 1),
                                  392 + 14 * static_cast<int>(numero - 1))
                          : 0;
    }
    rz.NumCOO = Contador(d, 569, 574);
    // substr counts from 0, so offset 582 is digits 583 to 588, right before the surcharge total.
    // A shorter reply passes an empty text on instead of making substr throw.
    rz.SetDataMovimento(DataDeDigitos(d.size() >= 588 ? d.substr(582, 6) : ""));
    rz.TotalAcrescimos = Valor(d, 589, 602);
}

void TFiscECFBematech::DadosRZComMFD() {
    TFiscECFDadosRZ& rz = DadosRZ();
    SetComandoLOG("GetDadosUltimaReducaoZ_MFD");
    // The moment of issue comes from its own register, not from the block.
    rz.DataHoraEmissao = DataHoraUltimaReducaoZ();
    const std::string d = BcdParaTexto(Comando("X", 621, 5));

    struct CampoContador {
        int TFiscECFDadosRZ::*campo;
        int primeiro, ultimo;
    };
    // Each row ties a record member to its digit range. The jump from 48 to 289 is where the
    // per-voucher counters (49 to 168) and the per-report counters (169 to 288) lie, read further
    // down.
    static constexpr CampoContador kContadores[] = {
        {&TFiscECFDadosRZ::NumCRO, 3, 6},     {&TFiscECFDadosRZ::NumCRZ, 7, 10},
        {&TFiscECFDadosRZ::NumCOO, 11, 16},   {&TFiscECFDadosRZ::NumGNF, 17, 22},
        {&TFiscECFDadosRZ::NumCCF, 23, 28},   {&TFiscECFDadosRZ::NumGRG, 29, 34},
        {&TFiscECFDadosRZ::NumCFD, 35, 40},   {&TFiscECFDadosRZ::NumGNFC, 41, 44},
        {&TFiscECFDadosRZ::NumCFC, 45, 48},   {&TFiscECFDadosRZ::NumCDC, 289, 292},
        {&TFiscECFDadosRZ::NumNCN, 293, 296}, {&TFiscECFDadosRZ::NumCCDC, 297, 300},
    };
    for (const auto& c : kContadores) rz.*c.campo = Contador(d, c.primeiro, c.ultimo);

    struct CampoValor {
        double TFiscECFDadosRZ::*campo;
        int primeiro, ultimo;
    };
    // The gaps between rows are the repeated fields: sixteen rate totals at 319 to 542 and thirty
    // voucher totals at 711 to 1130. A changed range here must not run into those.
    static constexpr CampoValor kValores[] = {
        {&TFiscECFDadosRZ::GrandeTotal, 301, 318},
        {&TFiscECFDadosRZ::TotalIsencao, 543, 556},
        {&TFiscECFDadosRZ::TotalNaoTributado, 557, 570},
        {&TFiscECFDadosRZ::TotalSubstituicaoTributaria, 571, 584},
        {&TFiscECFDadosRZ::TotalIsencaoISSQN, 585, 598},
        {&TFiscECFDadosRZ::TotalNaoTributadoISSQN, 599, 612},
        {&TFiscECFDadosRZ::TotalSubstituicaoTributariaISSQN, 613, 626},
        {&TFiscECFDadosRZ::TotalDescontos, 627, 640},
        {&TFiscECFDadosRZ::TotalDescontosISSQN, 641, 654},
        {&TFiscECFDadosRZ::TotalAcrescimos, 655, 668},
        {&TFiscECFDadosRZ::TotalAcrescimosISSQN, 669, 682},
        {&TFiscECFDadosRZ::TotalCancelamentos, 683, 696},
        {&TFiscECFDadosRZ::TotalCancelamentosISSQN, 697, 710},
        {&TFiscECFDadosRZ::TotalDescontosOPNF, 1131, 1144},
        {&TFiscECFDadosRZ::TotalAcrescimosOPNF, 1145, 1158},
        {&TFiscECFDadosRZ::TotalCancelamentosOPNF, 1159, 1172},
    };
    for (const auto& v : kValores) rz.*v.campo = Valor(d, v.primeiro, v.ultimo);

    int k = 0;
    for (const auto& a : Aliquotas()) {
        auto copia = std::make_unique<TFiscECFAliquota>();
        copia->Assign(a);
        copia->Total = k < 16 ? Valor(d, 319 + 14 * k, 332 + 14 * k) : 0;
        rz.AdicionaAliquota(std::move(copia));
        ++k;
    }

    // Voucher slots: 0 and 1 are the cash vouchers (withdrawal, supply), then vouchers 01..28.
    auto totalSlot = [&](int slot) {
        // The cash vouchers come after the numbered ones in the block: slot 2 (voucher 01) reads
        // 711 to 724, slot 29 reads 1089 to 1102, then slot 0 starts at 1103. The counters follow
        // the same order in steps of 4.
        const int primeiro = slot < 2 ? 1103 + 14 * slot : 711 + 14 * (slot - 2);
        return Valor(d, primeiro, primeiro + 13);
    };
    auto contadorSlot = [&](int slot) {
        const int primeiro = slot < 2 ? 161 + 4 * slot : 49 + 4 * (slot - 2);
        return Contador(d, primeiro, primeiro + 3);
    };
    int posicao = 0;
    for (const auto& cnf : ComprovantesNaoFiscais()) {
        // Index "01" becomes slot 2. A non-numeric index uses its place in the list, so the two
        // cash vouchers must be the first two entries to hit slots 0 and 1.
        const int slot =
            EhNumero(cnf.Indice) ? static_cast<int>(TextoParaInteiro(cnf.Indice)) + 1 : posicao;
        auto& copia = rz.NaoFiscais.New();
        copia = cnf;
        // Outside the thirty slots the copy keeps whatever total and counter the driver's list
        // held.
        if (slot >= 0 && slot < 30) {
            copia.Total = totalSlot(slot);
            copia.Contador = contadorSlot(slot);
        }
        ++posicao;
    }

    posicao = 0;
    for (const auto& rg : RelatoriosGerenciais()) {
        auto& copia = rz.RelatoriosGerenciais.New();
        copia = rg;
        // Reports are matched by list order alone: the first reads digits 169 to 172, the
        // thirtieth 285 to 288.
        if (posicao < 30) copia.Contador = Contador(d, 169 + 4 * posicao, 172 + 4 * posicao);
        ++posicao;
    }
    // The movement date is the last six of the 1242 digits, so the size test demands a complete
    // block.
    rz.SetDataMovimento(DataDeDigitos(d.size() >= 1242 ? d.substr(1236, 6) : ""));
}

}  // namespace zorv
