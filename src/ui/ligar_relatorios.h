// F9 of the sale screen: opens the "Relatórios" window over the data module's database, with
// the reprint of an "ORÇAMENTO" and, when a fiscal printer is in use, the check of its day.
#pragma once

#include <functional>

namespace zorv {

class Clock;
class TDM1;
class TFiscECF;
class TFrmZorvECF;
class UIServices;

// What F9 runs; the window, the component, the services and the clock (the reports' today)
// outlive it.
std::function<void()> LigarRelatorios(TFrmZorvECF& frm, TDM1& dm, TFiscECF& fisc, UIServices& ui,
                                      const Clock& relogio);

}  // namespace zorv
