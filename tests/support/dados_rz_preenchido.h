// A Z data record with every field known and each value distinct, so that a listing which
// drops, repeats or swaps a field shows in its text.
#pragma once

#include <memory>

#include "core/date_time.h"
#include "fiscal/ecf.h"

namespace zorv::test {

// Clears the record first, so values left from an earlier use cannot survive in it. Counters,
// totals and texts then get values of visibly different shapes, and a listing that swaps two
// fields cannot still match.
inline void PreencheDadosRZ(TFiscECFDadosRZ& rz) {
    rz.Limpar();
    int n = 0;
    // Gives the twelve counters 101 to 112 in this order: NumCOO is 101, NumCFD 102 and NumNCN
    // 112. A new counter added at the end leaves these values as they are; one added in the middle
    // shifts those after it.
    for (int* c : {&rz.NumCOO, &rz.NumCFD, &rz.NumGNFC, &rz.NumCRO, &rz.NumCRZ, &rz.NumGRG,
                   &rz.NumGNF, &rz.NumCFC, &rz.NumCCF, &rz.NumCDC, &rz.NumCCDC, &rz.NumNCN})
        *c = 101 + n++;
    // Restarts the count, so the totals do not depend on how many counters there are.
    n = 0;
    for (double* t : {&rz.TotalCancelamentosISSQN,
                      &rz.VendaBruta,
                      &rz.TotalAcrescimos,
                      &rz.TotalDescontos,
                      &rz.TotalNaoTributado,
                      &rz.GrandeTotal,
                      &rz.TotalAcrescimosISSQN,
                      &rz.TotalNaoTributadoISSQN,
                      &rz.TotalIsencao,
                      &rz.TotalSubstituicaoTributaria,
                      &rz.TotalNaoFiscal,
                      &rz.TotalDescontosISSQN,
                      &rz.TotalCancelamentosOPNF,
                      &rz.TotalAcrescimosOPNF,
                      &rz.TotalDescontosOPNF,
                      &rz.TotalCancelamentos,
                      &rz.TotalIsencaoISSQN,
                      &rz.TotalSubstituicaoTributariaISSQN,
                      &rz.VendaLiquida,
                      &rz.TotalISSQN,
                      &rz.TotalICMS,
                      &rz.TotalTroco}) {
        // Raised before use, so the first total has n = 1. VendaBruta is second and gets 2000.02;
        // TotalTroco is the 22nd and gets 22000.22. Dividing by 100.0 rather than 100 keeps the
        // cents, which integer division would drop.
        ++n;
        *t = 1000 * n + n / 100.0;  // 1000,01, 2000,02, ...
    }
    // The three dates differ on purpose: the two times are 61 seconds apart and the movement date
    // is the day before, so taking one for another shows.
    rz.DataECF = EncodeDateTime({2026, 3, 15, 18, 30, 5});
    rz.DataHoraEmissao = EncodeDateTime({2026, 3, 15, 18, 31, 6});
    rz.SetDataMovimento(EncodeDate(2026, 3, 14));
    rz.NumCOOInicial = "000900";
    rz.NumECF = "007";
    rz.NumSerie = "ZV0001";
    rz.NumSerieMFD = "MFD0002";
    rz.NumLoja = "03";

    // Two rates share type 'T' and one has type 'S'; 7.5 and 0.5 exercise a fractional rate and a
    // total below one.
    const struct {
        const char* indice;
        char tipo;
        double taxa, total;
    } aliquotas[] = {{"01", 'T', 18, 125.4}, {"02", 'S', 5, 30}, {"03", 'T', 7.5, 0.5}};
    for (const auto& a : aliquotas) {
        auto nova = std::make_unique<TFiscECFAliquota>();
        nova->Indice = a.indice;
        nova->SetTipo(a.tipo);
        nova->Aliquota = a.taxa;
        nova->Total = a.total;
        // The record takes ownership; nova is empty after this call.
        rz.AdicionaAliquota(std::move(nova));
    }
    // Each entry is filled completely before the next New(), so no reference is used after its
    // list has grown. The indices mix "1" with "02", and so cover both widths.
    auto& sangria = rz.NaoFiscais.New();
    sangria.Indice = "1", sangria.Descricao = "SANGRIA", sangria.FormaPagamento = "01";
    sangria.Total = 40, sangria.Contador = 2;
    auto& suprimento = rz.NaoFiscais.New();
    suprimento.Indice = "02", suprimento.Descricao = "SUPRIMENTO", suprimento.FormaPagamento = "02";
    suprimento.Total = 1234.5, suprimento.Contador = 3;
    auto& geral = rz.RelatoriosGerenciais.New();
    geral.Indice = "01", geral.Descricao = "GERAL", geral.Contador = 13;
    auto& dinheiro = rz.MeiosDePagamento.New();
    dinheiro.Indice = "01", dinheiro.Descricao = "Dinheiro", dinheiro.Total = 2500.75;
    auto& cartao = rz.MeiosDePagamento.New();
    cartao.Indice = "2", cartao.Descricao = "Cartao", cartao.Total = 99.9;
}

}  // namespace zorv::test
