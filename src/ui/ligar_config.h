// Wires the settings window to the printer: the day-end duties of its " Opções " group over
// the data module's component, the aliquot listing and the last Z-reduction report.
#pragma once

#include <memory>

#include "settings/operacoes_fiscais.h"

namespace zorv {

class TFrmConfig;
class TDM1;

// The duties live as long as both the window and the data module; the caller owns them.
std::unique_ptr<TOperacoesFiscais> LigarConfig(TFrmConfig& janela, TDM1& dm);

}  // namespace zorv
