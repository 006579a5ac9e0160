// Settles the sales left "imprimindo" (the program killed, the machine off, the printer gone
// after the payment) from the printer itself: its last document tells whether each coupon
// was issued, cancelled, left open or never opened. Run at start-up once the printer answers
// and before every "&IMPRIMIR"; the operator is told what became of each sale.
#pragma once

#include <cstdint>
#include <string>

#include "dados/registro_venda.h"
#include "venda/impressora_venda.h"

namespace zorv {

class TDM1;
class UIServices;

// What became of the coupon a sale was printing.
enum class TDesfechoCupom {
    Emitido,     // issued: the sale is "impresso"
    Cancelado,   // opened and cancelled: "cancelado", its rows stay
    NaoEmitido,  // never opened: the sale goes
    Aberto,      // still open on the printer: to be cancelled, then "cancelado"
};

// The rule, from the COO (and CCF, when the printer keeps it) the coupon was to take and the
// printer's last document. A number already passed by later documents counts as issued: the
// failure path and F8 record their own cancellations.
TDesfechoCupom DesfechoDoCupom(const TVendaRegistro& venda, const TUltimoDocumento& doc);

// "COO 000123", as the printer prints it.
std::string TextoCOO(int64_t coo);

// "R$ 1.234,50".
std::string TextoValor(double valor);

// Settles every "imprimindo" sale of this printer. The sale whose key is `chaveNaTela` (the
// one still on the screen) is not announced when it turned out issued or never printed: the
// caller says so itself; its outcome is returned through `desfechoNaTela`, with its COO in
// `cooNaTela`. The operator is told through `ui`. False when the printer keeps no numbers
// (nothing is settled then). Raises when the printer does not answer (nothing is settled
// then either) or the database refuses.
bool ResolverVendasImprimindo(UIServices& ui, TDM1& dm, TImpressoraVenda& ecf,
                              const std::string& chaveNaTela = "",
                              TDesfechoCupom* desfechoNaTela = nullptr,
                              int64_t* cooNaTela = nullptr);

// F8 confirmed: cancels the last coupon and marks its sale "cancelado" (its VD rows stay).
// The printer names the coupon before the cancel: the one open, or the last one issued.
// Printer failures are raised; a record that cannot be marked is said and the cancel stands.
void CancelarCupomERegistro(UIServices& ui, TDM1& dm, TImpressoraVenda& ecf);

}  // namespace zorv
