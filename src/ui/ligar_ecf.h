// Wires the sale screen to the fiscal printer: the bridge ECF over the application's
// component, reading the window's printer settings and showing the connection on its label.
// The application hands the bridge to the screen as the sale's printer.
#pragma once

#include <memory>

#include "venda/ponte_ecf.h"

namespace zorv {

class TFrmZorvECF;
class UIServices;

// The bridge lives as long as both the window and the component; the caller owns it.
std::unique_ptr<TECF> LigarECF(TFrmZorvECF& janela, TFiscECF& fisc, UIServices& ui);

}  // namespace zorv
