// Wires the settings window to the rest of the program: the day-end duties of its " Opções "
// group over the application's printer component, the aliquot listing, the last Z-reduction
// report, the e-mail settings, the price window and the registry maintenance menu.
#pragma once

#include <memory>

#include "operacoes_fiscais/operacoes_fiscais.h"

namespace zorv {

class TFrmConfig;
class Clock;
class TDM1;
class MonotonicClock;
class UIServices;

// The duties live as long as the window, the data module and the component; the caller owns
// them. `ui` and the clocks serve the duties and every window opened from here.
std::unique_ptr<TOperacoesFiscais> LigarConfig(TFrmConfig& janela, TDM1& dm, TFiscECF& fisc,
                                               UIServices& ui, const Clock& relogio,
                                               const MonotonicClock& relogioMonotonico);

}  // namespace zorv
