// The stay-on-top wait window of the printer's command cycle: borderless, centred on the
// main window, showing one text inside a rectangle. Key presses go to the caller's handler
// and the window refuses to close while its procedure runs. Used by QtUIServices.
#pragma once

#include <QWidget>
#include <functional>

namespace zorv {

class TWaitWindow : public QWidget {
    Q_OBJECT

  public:
    TWaitWindow(QWidget* mainWindow, std::function<void(int key)> onKey);

    // Runs `procedure` with the window on screen; modal windows start it from a short timer
    // so that the window is up (and input is captured) first. Exceptions pass through after
    // the window has closed.
    void Run(const std::function<void()>& procedure, bool modal);

    // Shows `text` (line feeds as blanks), resizing when the size needed changes by more
    // than 4 pixels, and repaints at once.
    void Paint(const std::string& text);

    const QString& Text() const { return text_; }
    bool Running() const { return running_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CentreOnMainWindow();

    QWidget* mainWindow_;
    std::function<void(int)> onKey_;
    QString text_;
    bool running_ = false;
};

// The key code handed to the wait window's handler: the character typed when there is one
// (Enter gives 13, Esc 27), else the toolkit's key code.
int WaitWindowKeyCode(int qtKey, const QString& text);

}  // namespace zorv
