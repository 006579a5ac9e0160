// What the sale screen works with: the settings file, the data module, the printer, the
// program's services and the windows its keys and its close open. The application makes them
// at start-up, in their fixed order, and fills this in as each comes to be; tests fill in
// what they use. A member left null is not there: the step that needs it does nothing, or the
// lookup says that the database could not be opened. Without a printer the sale prints the
// "ORÇAMENTO" receipt.
#pragma once

#include "configuracao/configuracao.h"

namespace zorv {

class TDM1;
class TFrmBackup;
class TFrmConfig;
class TFrmPesquisaProdutos;
class TImpressoraVenda;
class TServicosTelaVenda;

struct TContextoVenda {
    TDM1* Dados = nullptr;                             // the data module
    TFrmPesquisaProdutos* PesquisaProdutos = nullptr;  // F3 and the code field's opening
    TFrmConfig* Config = nullptr;                      // the settings window
    TFrmBackup* Backup = nullptr;                      // progress of the backup at close
    TImpressoraVenda* Impressora = nullptr;            // the sale's printer
    TServicosTelaVenda* Servicos = nullptr;            // tables, backup, F9, the server's line
    TConfiguracao Configuracao;  // the settings file: [Config] read at creation, written at close
};

}  // namespace zorv
