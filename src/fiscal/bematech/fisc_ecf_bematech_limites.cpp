// The field widths of the Bematech item commands, one row per form of the sale (see
// VendeItem), and the widths every form shares: what the checks before a coupon opens
// measure items, payments and the consumer against.
#include "fiscal/bematech/fisc_ecf_bematech.h"

namespace zorv {
namespace {

enum class FormaItem { A, B, C };

struct LimitesForma {
    FormaItem forma;
    int digitosQtd, casasQtd;
    int digitosPreco, casasPreco, casasPrecoMax;
    int digitosDescontoPct, digitosDescontoValor;
};

// Form A (62 "I"): quantity 7 digits in thousandths, price 8 in thousandths, discount 4 (%)
// or 8 digits. Form B (63): price 9 digits in thousandths, amount 10 digits. Form C (9 or
// 56): price 8 digits in hundredths, or in thousandths when it has a third decimal.
constexpr LimitesForma kFormas[] = {
    {FormaItem::A, 7, 3, 8, 3, 3, 4, 8},
    {FormaItem::B, 7, 3, 9, 3, 3, 4, 10},
    {FormaItem::C, 7, 3, 8, 2, 3, 4, 8},
};

constexpr int kDigitosValor = 14;         // payments, subtotal discount or surcharge
constexpr int kTamDescricao = 29;         // Text(29) of the item
constexpr int kTamDescricaoGrande = 200;  // the long description of the next item
constexpr int kTamUnidade = 2;            // Text(2)
constexpr int kTamObservacaoPagamento = 80;
constexpr int kTamDocumento = 29, kTamNome = 30, kTamEndereco = 80;

}  // namespace

TFiscECFLimitesCampos TFiscECFBematech::LimitesCampos() {
    const FormaItem forma = (MFD && Config.ArredondaItemMFD) ? FormaItem::A
                            : fpModoST3                      ? FormaItem::B
                                                             : FormaItem::C;
    TFiscECFLimitesCampos l;
    for (const LimitesForma& f : kFormas) {
        if (f.forma != forma) continue;
        l.DigitosQtd = f.digitosQtd;
        l.CasasQtd = f.casasQtd;
        l.DigitosPreco = f.digitosPreco;
        l.CasasPreco = f.casasPreco;
        l.CasasPrecoMax = f.casasPrecoMax;
        l.DigitosDescontoPct = f.digitosDescontoPct;
        l.DigitosDescontoValor = f.digitosDescontoValor;
    }
    l.DigitosValor = kDigitosValor;
    l.TamDescricao = kTamDescricao;
    l.TamDescricaoGrande = kTamDescricaoGrande;
    l.TamUnidade = kTamUnidade;
    l.TamObservacaoPagamento = kTamObservacaoPagamento;
    l.TamDocumento = kTamDocumento;
    l.TamNome = kTamNome;
    l.TamEndereco = kTamEndereco;
    return l;
}

}  // namespace zorv
