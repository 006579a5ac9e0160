// The single window instances of the run, created by the application in a fixed order and
// owned by it. These non-owning pointers name them for the start-up wiring and for tests of
// the whole program; windows never read them, they receive what they use when created.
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
