// What the sale screen works with beyond its printer hooks: the settings file, the data module
// and the windows its keys and its close open. The application makes them at start-up, in
// their fixed order, and fills this in as each comes to be; tests fill in what they use.
// A member left null is not there: the step that needs it does nothing, or the lookup says
// that the database could not be opened.
#pragma once

#include "configuracao/configuracao.h"

namespace zorv {

class TDM1;
class TFrmBackup;
class TFrmConfig;
class TFrmPesquisaProdutos;

struct TContextoVenda {
    TDM1* Dados = nullptr;                             // the data module
    TFrmPesquisaProdutos* PesquisaProdutos = nullptr;  // F3 and the code field's opening
    TFrmConfig* Config = nullptr;                      // the settings window
    TFrmBackup* Backup = nullptr;                      // progress of the backup at close
    TConfiguracao Configuracao;  // the settings file: [Config] read at creation, written at close
};

}  // namespace zorv
