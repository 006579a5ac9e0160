// F9 of the sale screen: opens the "Relatórios" window over the data module's database, with
// the reprint of an "ORÇAMENTO" and, when a fiscal printer is in use, the check of its day.
#pragma once

#include <functional>

namespace zorv {

class Clock;
class TDM1;
class TFiscECF;
class TFrmZorvECF;

// What F9 runs; the window, the component and the clock (the reports' today) outlive it.
std::function<void()> LigarRelatorios(TFrmZorvECF& frm, TDM1& dm, TFiscECF& fisc,
                                      const Clock& relogio);

}  // namespace zorv
