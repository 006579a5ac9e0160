// The program's settings of its fiscal printer component: the port search, the waiting texts,
// the maker's library and key pair read from ZorvECF.ini, and the error and paper events, each
// showing one fixed message. The application makes the one component of the run and sets it
// up here before handing it to the sale and the settings windows.
#pragma once

#include "configuracao/configuracao.h"
#include "fiscal/ecf.h"

namespace zorv {

class UIServices;

// Gives `fisc` the program's settings, the [Portas] devices of `ini` and its event handlers,
// which show their messages through `ui`; `ui` must outlive `fisc`.
void ConfigurarFiscECF(TFiscECF& fisc, const TConfiguracao& ini, UIServices& ui);

}  // namespace zorv
