// The single window instances of the run, created by the application in a fixed order and
// owned by it; the windows reach one another through these non-owning pointers.
#pragma once

namespace zorv {

class TFrmZorvECF;
class TFrmConfig;
class TFrmPesquisaProdutos;
class TFrmBackup;
class TFrmAguarde;
class TDM1;

extern TFrmZorvECF* FrmZorvECF;
extern TFrmConfig* FrmConfig;
extern TFrmPesquisaProdutos* FrmPesquisaProdutos;
extern TFrmBackup* FrmBackup;
extern TFrmAguarde* FrmAguarde;
extern TDM1* DM1;  // the data module

}  // namespace zorv
