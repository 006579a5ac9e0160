// The backup progress window: shown while the compacted copy of the database is written at
// close; the engine's progress reports move its bar.
#pragma once

#include <QWidget>

class QProgressBar;

namespace zorv {

class TFrmBackup : public QWidget {
    Q_OBJECT

  public:
    explicit TFrmBackup(QWidget* parent = nullptr);

    // Makes the bar visible and moves it to `percent` (0 to 100).
    void MostrarProgresso(int percent);

    // Shows the window centred on the screen and repaints it at once.
    void Mostrar();

  private:
    QProgressBar* PrgrsBar;
};

}  // namespace zorv
