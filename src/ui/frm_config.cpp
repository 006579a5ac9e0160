#include "ui/frm_config.h"

namespace zorv {

TFrmConfig::TFrmConfig(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmConfig");
    setWindowTitle("Configuração");
    setModal(true);
}

}  // namespace zorv
