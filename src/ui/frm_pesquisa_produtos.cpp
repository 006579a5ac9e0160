#include "ui/frm_pesquisa_produtos.h"

namespace zorv {

TFrmPesquisaProdutos::TFrmPesquisaProdutos(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPesquisaProdutos");
    setWindowTitle("Pesquisa/Cadastro de Produtos");
    setModal(true);
}

}  // namespace zorv
