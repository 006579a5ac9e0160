// The last Z-reduction report window: empty until "&Executar" asks the printer and shows the
// report; a failed reading keeps the text that was there.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zorv {

class TFiscECF;
class UIServices;

class TFrmUltmRedZ : public QDialog {
    Q_OBJECT

  public:
    // `ui` tells a failed reading.
    TFrmUltmRedZ(TFiscECF& FiscECF1, UIServices& ui, QWidget* parent = nullptr);

    void BttnExecutarClick();
    QString Texto() const;

  private:
    TFiscECF& fisc_;
    UIServices& ui_;
    QPlainTextEdit* Memo = nullptr;
};

}  // namespace zorv
