/*
 * Defines the global window pointers, all null until the application assigns them.
 */
#include "ui/instances.h"

namespace zorv {

TFrmZorvECF* FrmZorvECF = nullptr;
TFrmConfig* FrmConfig = nullptr;
TFrmPesquisaProdutos* FrmPesquisaProdutos = nullptr;
TFrmBackup* FrmBackup = nullptr;
TFrmAguarde* FrmAguarde = nullptr;
TDM1* DM1 = nullptr;

}  // namespace zorv
