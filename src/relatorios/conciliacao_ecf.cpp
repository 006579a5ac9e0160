/*
 * Compares a day's stored coupons with the figures the fiscal printer gives for it. The printer's
 * record is first turned into a TDadosZDia, and DiasDaImpressora picks which days to check.
 * ConciliarDia then loads the coupons in counter order, sums the printed ones, looks for gaps in
 * the counters and for sales that were not printed, and TextoConciliacao renders the outcome. The
 * counter order matters throughout, because the neighbours quoted for each difference are found by
 * position or by binary search.
 */
#include "relatorios/conciliacao_ecf.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/number_format.h"
#include "engines/data_set.h"
#include "engines/motor_banco.h"
#include "fiscal/ecf.h"
#include "fiscal/fisc_ecf.h"
#include "relatorios/periodo_relatorio.h"

namespace zorv {

namespace {

// The differences are already rounded to cents, so they are either about zero or at least 0.01 in
// size; half a cent separates the two without an exact comparison of doubles.
constexpr double kMeioCentavo = 0.005;

double Centavos(double valor) {
    return std::round(valor * 100.0) / 100.0;
}

// A cancelled coupon counts as printed: it enters the gross sum, and its counter is not reported
// as missing.
bool Impresso(const TCupomGravado& c) {
    return c.Situacao == "impresso" || c.Situacao == "cancelado";
}

std::string Momento(const FieldValue& valor) {
    return FormatDateTime("dd/mm/yyyy hh:nn:ss", field_value::ToDateTime(valor));
}

std::vector<TCupomGravado> CuponsDoDia(TMotorBanco& motor, const TPeriodoRelatorio& dia) {
    auto comando = motor.Preparar(
        "SELECT ID, DATA, COO, CCF, SITUACAO, TOTAL_BRUTO, TOTAL_LIQU FROM VC "
        "WHERE DATA >= :DE AND DATA < :ATE AND DOCUMENTO = 'CUPOM' ORDER BY DATA, ID");
    comando->BindText(comando->ParameterIndex(":DE"), dia.InicioSql());
    comando->BindText(comando->ParameterIndex(":ATE"), dia.FimSql());
    std::vector<TCupomGravado> cupons;
    while (comando->Step()) {
        TCupomGravado c;
        c.Id = comando->ColumnInt(0);
        c.Momento = Momento(comando->ColumnValue(1));
        c.COO = comando->ColumnIsNull(2) ? -1 : comando->ColumnInt(2);
        c.CCF = comando->ColumnIsNull(3) ? -1 : comando->ColumnInt(3);
        c.Situacao = comando->ColumnText(4);
        c.TotalBruto = comando->ColumnDouble(5);
        c.TotalLiquido = comando->ColumnDouble(6);
        cupons.push_back(c);
    }
    // Counter order; a sale without a counter stays after the one stored before it.
    std::vector<std::pair<long long, TCupomGravado>> chaves;
    // The sort key is the coupon's own counter or, without one, the last counter seen in time
    // order. Counters 5, none, 7, 6 get the keys 5, 5, 7, 6 and end as 5, none, 6, 7. Sales before
    // the first counter keep the key -1 and come first. The sort must be stable, or a sale without
    // a counter could move ahead of the coupon whose key it borrowed.
    long long anterior = -1;
    for (auto& c : cupons) {
        if (c.CCF >= 0) anterior = c.CCF;
        chaves.push_back({anterior, std::move(c)});
    }
    std::stable_sort(chaves.begin(), chaves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cupons.clear();
    for (auto& [chave, c] : chaves) cupons.push_back(std::move(c));
    return cupons;
}

// The last counter stored before the day: the day's first coupon should follow it.
long long UltimoCCFAntes(TMotorBanco& motor, const TPeriodoRelatorio& dia) {
    auto comando = motor.Preparar(
        "SELECT MAX(CCF) FROM VC WHERE DATA < :DE AND DOCUMENTO = 'CUPOM' AND CCF IS NOT NULL");
    comando->BindText(1, dia.InicioSql());
    // MAX over no rows still yields one row, holding NULL, so the null test is what detects that
    // there is no earlier counter.
    if (comando->Step() && !comando->ColumnIsNull(0)) return comando->ColumnInt(0);
    return -1;
}

std::string Valor(double v) {
    return FormatFloat("###,##0.00", v);
}

std::string Rotulo(const TCupomGravado& c) {
    std::string texto = "venda " + std::to_string(c.Id);
    if (c.CCF >= 0) texto += ", CCF " + std::to_string(c.CCF);
    if (c.COO >= 0) texto += ", COO " + std::to_string(c.COO);
    return texto + ", " + c.Momento + ", R$ " + Valor(c.TotalBruto);
}

std::string Vizinhos(const TDiferencaConciliacao& d) {
    std::string texto;
    if (d.Anterior) texto += " Antes: " + Rotulo(*d.Anterior) + ".";
    if (d.Seguinte) texto += " Depois: " + Rotulo(*d.Seguinte) + ".";
    return texto;
}

// The stored printed coupons just before and just after `ccf`.
void Vizinhos(const std::vector<TCupomGravado>& impressos, long long ccf,
              TDiferencaConciliacao& d) {
    // Both searches need `impressos` in ascending CCF order. With 10, 11 and 14 stored and `ccf`
    // 12, the next is 14 and the previous 11; at either end of the list the field stays empty.
    auto depois = std::upper_bound(impressos.begin(), impressos.end(), ccf,
                                   [](long long n, const auto& c) { return n < c.CCF; });
    if (depois != impressos.end()) d.Seguinte = *depois;
    auto antes = std::lower_bound(impressos.begin(), impressos.end(), ccf,
                                  [](const auto& c, long long n) { return c.CCF < n; });
    if (antes != impressos.begin()) d.Anterior = *std::prev(antes);
}

}  // namespace

bool TConciliacaoDia::Confere() const {
    // A total the printer did not report leaves its difference at 0, so it does not by itself make
    // the day fail.
    return Diferencas.empty() && std::abs(DiferencaVendaBruta) < kMeioCentavo &&
           std::abs(DiferencaCancelamentos) < kMeioCentavo;
}

TConciliacaoDia ConciliarDia(TMotorBanco& motor, const TDadosZDia& z) {
    // The same day at both ends makes a period of one whole day, whatever time z.Dia carries.
    TPeriodoRelatorio dia{DateOf(z.Dia), DateOf(z.Dia)};
    TConciliacaoDia r;
    r.Dia = dia.De;
    r.Impressora = z;
    r.Cupons = CuponsDoDia(motor, dia);

    std::vector<TCupomGravado> impressos;
    for (const auto& c : r.Cupons) {
        if (!Impresso(c)) continue;
        r.VendaBrutaGravada += c.TotalBruto;
        // Cancellations are summed from the net total, while the gross sum above takes TotalBruto
        // for the same coupon.
        if (c.Situacao == "cancelado") r.CancelamentosGravados += c.TotalLiquido;
        // Copied in the order of r.Cupons, which leaves this list sorted by CCF as Vizinhos
        // requires.
        if (c.CCF >= 0) impressos.push_back(c);
    }
    r.VendaBrutaGravada = Centavos(r.VendaBrutaGravada);
    r.CancelamentosGravados = Centavos(r.CancelamentosGravados);
    // Negative means not reported, and the difference is then left at 0. Otherwise 150.00 on the
    // printer against 120.00 stored gives 30.00.
    if (z.VendaBruta >= 0) r.DiferencaVendaBruta = Centavos(z.VendaBruta - r.VendaBrutaGravada);
    if (z.TotalCancelamentos >= 0)
        r.DiferencaCancelamentos = Centavos(z.TotalCancelamentos - r.CancelamentosGravados);

    // Counters the printer used that no stored coupon holds: from the one after the last
    // stored before the day (else the day's first stored) to the printer's last.
    std::set<long long> gravados;
    for (const auto& c : impressos) gravados.insert(c.CCF);
    long long antes = UltimoCCFAntes(motor, dia);
    // With 100 as the last counter before the day, 101 and 103 stored and 104 as the printer's
    // last, the loop runs from 101 to 104 and reports 102 and 104. Starting from the previous
    // day's counter also catches coupons missing before the day's first stored one.
    long long primeiro = antes >= 0 ? antes + 1 : (gravados.empty() ? -1 : *gravados.begin());
    // When the printer gives no counter, the highest stored one ends the range, so just the gaps
    // between known counters can be found.
    long long ultimo = z.NumCCF >= 0 ? z.NumCCF : (gravados.empty() ? -1 : *gravados.rbegin());
    // -1 means there is no counter to start from, and no gap is looked for.
    if (primeiro >= 0)
        for (long long n = primeiro; n <= ultimo; ++n) {
            if (gravados.count(n)) continue;
            TDiferencaConciliacao d;
            d.Tipo = TTipoDiferenca::CupomNaoGravado;
            d.CCF = n;
            Vizinhos(impressos, n, d);
            d.Descricao =
                "Cupom impresso e não gravado: CCF " + std::to_string(n) + "." + Vizinhos(d);
            r.Diferencas.push_back(std::move(d));
        }

    for (size_t i = 0; i < r.Cupons.size(); ++i) {
        const TCupomGravado& c = r.Cupons[i];
        if (Impresso(c)) continue;
        TDiferencaConciliacao d;
        d.Tipo = TTipoDiferenca::VendaNaoImpressa;
        d.Venda = c;
        // The neighbours of an unprinted sale are the nearest printed coupons in the list, found
        // by position because the sale may have no CCF. The decrement inside the test visits i - 1
        // down to 0 without the unsigned index wrapping.
        for (size_t j = i; j-- > 0;)
            if (Impresso(r.Cupons[j])) {
                d.Anterior = r.Cupons[j];
                break;
            }
        for (size_t j = i + 1; j < r.Cupons.size(); ++j)
            if (Impresso(r.Cupons[j])) {
                d.Seguinte = r.Cupons[j];
                break;
            }
        d.Descricao = "Venda gravada e não impressa: " + Rotulo(c) + "." + Vizinhos(d);
        r.Diferencas.push_back(std::move(d));
    }
    return r;
}

namespace {

TDadosZDia DoRegistro(const TFiscECFDadosRZ& rz, TDateTime diaPadrao) {
    TDadosZDia z;
    // A record without a movement date falls back to the day of `diaPadrao`, which both callers
    // take from DataECF.
    z.Dia = rz.DataMovimento().value > 0 ? rz.DataMovimento() : DateOf(diaPadrao);
    z.VendaBruta = rz.VendaBruta;
    z.TotalCancelamentos = rz.TotalCancelamentos;
    z.NumCCF = rz.NumCCF;
    z.NumCOO = rz.NumCOO;
    return z;
}

}  // namespace

TDadosZDia DadosDoDiaAberto(TFiscECF& ecf) {
    // The request comes before the record is read; the figures are then copied, so the result does
    // not depend on the printer object afterwards.
    ecf.DadosReducaoZ();
    TFiscECFDadosRZ& rz = ecf.DadosReducaoZClass();
    return DoRegistro(rz, rz.DataECF);
}

TDadosZDia DadosDaUltimaReducaoZ(TFiscECF& ecf) {
    ecf.DadosUltimaReducaoZ();
    TFiscECFDadosRZ& rz = ecf.DadosReducaoZClass();
    return DoRegistro(rz, rz.DataECF);
}

std::vector<TDadosZDia> DiasDaImpressora(const TDadosZDia& diaAberto,
                                         const std::optional<TDadosZDia>& ultimaReducaoZ) {
    // A printer that never issued a Z reports no day and no figures for it.
    if (!ultimaReducaoZ || ultimaReducaoZ->Dia.value < 1 || ultimaReducaoZ->VendaBruta < 0)
        return {diaAberto};
    // Compared as dates in text, because a Dia taken from DataMovimento is not cut to midnight
    // here. When both are the same day the Z replaces the open day, so that day is not checked
    // twice.
    if (DateToStr(ultimaReducaoZ->Dia) == DateToStr(diaAberto.Dia)) return {*ultimaReducaoZ};
    return {diaAberto, *ultimaReducaoZ};
}

std::string TextoConciliacao(const TConciliacaoDia& dia) {
    auto reais = [](double v) { return "R$ " + Valor(v); };
    std::string texto = "Dia " + DateToStr(dia.Dia) + "\n";
    texto += "Venda bruta: impressora " + reais(dia.Impressora.VendaBruta) + ", gravado " +
             reais(dia.VendaBrutaGravada) + ", diferença " + reais(dia.DiferencaVendaBruta) + "\n";
    texto += "Cancelamentos: impressora " + reais(dia.Impressora.TotalCancelamentos) +
             ", gravado " + reais(dia.CancelamentosGravados) + ", diferença " +
             reais(dia.DiferencaCancelamentos) + "\n";
    for (const auto& d : dia.Diferencas) texto += d.Descricao + "\n";
    texto += dia.Confere() ? "O dia confere com a impressora.\n"
                           : "O dia NÃO confere com a impressora.\n";
    return texto;
}

}  // namespace zorv
