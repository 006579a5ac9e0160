// Wires the sale screen to the fiscal printer: the bridge ECF over the application's
// component, and the window's printer hooks (connect at first show, release at close, F6
// drawer, F8 cancel, the coupon calls of "&IMPRIMIR").
#pragma once

#include <memory>

#include "venda/ponte_ecf.h"

namespace zorv {

class TFrmZorvECF;

// The bridge lives as long as both the window and the component; the caller owns it.
std::unique_ptr<TECF> LigarECF(TFrmZorvECF& janela, TFiscECF& fisc);

}  // namespace zorv
