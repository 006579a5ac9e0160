// The settings window: edits the main window's in-memory settings and reaches the fiscal
// operations and maintenance actions. One instance for the run, shown modally with F4.
#pragma once

#include <QDialog>

namespace zorv {

class TFrmConfig : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmConfig(QWidget* parent = nullptr);
};

}  // namespace zorv
