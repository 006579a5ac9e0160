// The aliquot listing window: the printer's aliquots, read again each time the window becomes
// active, in a read-only text area; "&Sair" or Esc closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zorv {

class TFiscECF;
class UIServices;

class TBema_ConsAliq : public QDialog {
    Q_OBJECT

  public:
    // `ui` tells a printer that does not answer.
    TBema_ConsAliq(TFiscECF& FiscECF1, UIServices& ui, QWidget* parent = nullptr);

    // Reads the aliquots from the printer into the text area. A printer that does not answer
    // is reported and the window closes.
    void Atualizar();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    TFiscECF& fisc_;
    UIServices& ui_;
    QPlainTextEdit* Memo = nullptr;
    bool lendo_ = false;
};

}  // namespace zorv
