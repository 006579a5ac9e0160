// The check of one day's stored coupons against the fiscal printer's own totals for that day
// (its Redução Z, or the running totals of the open day): the sum of the printed coupons
// against `VendaBruta`, the cancelled ones against `TotalCancelamentos`, and each coupon
// that is missing on one side, listed with the stored coupons around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv {

class TMotorBanco;
class TFiscECF;

// What the printer says of one day. -1: not reported.
struct TDadosZDia {
    TDateTime Dia;
    double VendaBruta = -1;
    double TotalCancelamentos = -1;
    long long NumCCF = -1;  // the day's last fiscal coupon counter
    long long NumCOO = -1;
};

// A coupon (VC row of a fiscal coupon) as stored.
struct TCupomGravado {
    long long Id = 0;
    std::string Momento;           // "dd/mm/aaaa hh:nn:ss"
    long long COO = -1, CCF = -1;  // -1: none stored
    std::string Situacao;
    double TotalBruto = 0, TotalLiquido = 0;
};

enum class TTipoDiferenca {
    CupomNaoGravado,   // a fiscal coupon counter the printer used with no sale stored for it
    VendaNaoImpressa,  // a sale stored as a coupon that the printer never confirmed
};

struct TDiferencaConciliacao {
    TTipoDiferenca Tipo = TTipoDiferenca::CupomNaoGravado;
    long long CCF = -1;                               // the missing counter (CupomNaoGravado)
    std::optional<TCupomGravado> Venda;               // the sale (VendaNaoImpressa)
    std::optional<TCupomGravado> Anterior, Seguinte;  // the stored coupons around it
    std::string Descricao;                            // Portuguese, for the lists and exports
};

struct TConciliacaoDia {
    TDateTime Dia;
    TDadosZDia Impressora;
    double VendaBrutaGravada = 0;      // printed coupons, cancelled ones included
    double CancelamentosGravados = 0;  // net of the cancelled coupons
    double DiferencaVendaBruta = 0;    // printer − stored
    double DiferencaCancelamentos = 0;
    std::vector<TCupomGravado> Cupons;  // the day's stored coupons in counter order
    std::vector<TDiferencaConciliacao> Diferencas;
    bool Confere() const;
};

// Compares the stored coupons of `z.Dia` with `z`. Raises EDatabaseError.
TConciliacaoDia ConciliarDia(TMotorBanco& motor, const TDadosZDia& z);

// The printer's figures: the running totals of the day it has open, and those of its last
// Redução Z. Each asks the printer; its errors reach the caller.
TDadosZDia DadosDoDiaAberto(TFiscECF& ecf);
TDadosZDia DadosDaUltimaReducaoZ(TFiscECF& ecf);

// The printer's days to check: the one it has open and the day of its last Z (when it issued
// one). A day closed by its Z is checked with the Z's figures, not the open day's.
std::vector<TDadosZDia> DiasDaImpressora(const TDadosZDia& diaAberto,
                                         const std::optional<TDadosZDia>& ultimaReducaoZ);

// The check of a day as the window and the command line show it, one line each: the day,
// the two totals with their differences, each difference found, and the verdict.
std::string TextoConciliacao(const TConciliacaoDia& dia);

}  // namespace zorv
