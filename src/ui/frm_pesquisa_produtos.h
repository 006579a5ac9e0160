// The product search and registration window, opened from the sale screen (F3, or on entering
// the code field) and kept for the whole run.
#pragma once

#include <QDialog>

namespace zorv {

class TFrmPesquisaProdutos : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmPesquisaProdutos(QWidget* parent = nullptr);
};

}  // namespace zorv
