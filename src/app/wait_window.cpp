/*
 * A borderless window that runs a procedure while on screen, shows one line of text and hands key
 * presses to a callback. Run() works on the calling GUI thread, so Paint() repaints directly
 * instead of waiting for the event loop. running_ is set before the window shows and cleared when
 * the procedure ends; closeEvent() refuses to close in between.
 */
#include "app/wait_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <exception>

namespace zorv {

TWaitWindow::TWaitWindow(QWidget* mainWindow, std::function<void(int)> onKey)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      onKey_(std::move(onKey)) {
    setObjectName("FormMsg");
    // QtUIServices holds the window in a unique_ptr, so Qt must not delete it on close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(0, 0);
    CentreOnMainWindow();
}

void TWaitWindow::Run(const std::function<void()>& procedure, bool modal) {
    // An exception must not travel through Qt's event loop, so it is kept here until the loop has
    // returned.
    std::exception_ptr failure;
    auto runProcedure = [&] {
        try {
            procedure();
        } catch (...) {
            failure = std::current_exception();  // raised again once the window is gone
        }
        // Cleared after a failure too; otherwise closeEvent() would ignore the close() below.
        running_ = false;
    };

    running_ = true;
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        show();
        activateWindow();
        setFocus();
        QEventLoop loop;
        // The lambda refers to locals of Run(), which stay alive because exec() blocks until the
        // lambda calls quit().
        QTimer::singleShot(3, this, [&] {
            runProcedure();
            loop.quit();
        });
        loop.exec();
    } else {
        show();
        runProcedure();
    }
    close();
    if (mainWindow_) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    if (failure) std::rethrow_exception(failure);
}

void TWaitWindow::Paint(const std::string& text) {
    text_ = QString::fromStdString(text);
    text_.replace('\n', ' ');
    text_.replace('\r', ' ');
    if (!isVisible()) return;
    raise();
    QFontMetrics metrics(font());
    // Leaves 10 pixels at each side and 5 above and below, matching the offsets in paintEvent(): a
    // text of 100 by 16 needs 120 by 26.
    QSize needed(metrics.horizontalAdvance(text_) + 20, metrics.height() + 10);
    // Small changes keep the size, so the window does not flicker as the seconds count down.
    if (std::abs(needed.width() - width()) > 4 || std::abs(needed.height() - height()) > 4) {
        resize(needed);
        CentreOnMainWindow();
    }
    repaint();
}

void TWaitWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::WindowText));
    // drawRect() reaches one pixel past the given width and height, so the frame is shrunk to keep
    // its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFontMetrics metrics(font());
    painter.drawText(10, 5 + metrics.ascent(), text_);
}

void TWaitWindow::keyPressEvent(QKeyEvent* event) {
    // Every key is taken here: the caller decides what a key means (usually an abort key).
    if (onKey_) onKey_(WaitWindowKeyCode(event->key(), event->text()));
    event->accept();
}

void TWaitWindow::closeEvent(QCloseEvent* event) {
    if (running_)
        event->ignore();
    else
        event->accept();
}

void TWaitWindow::CentreOnMainWindow() {
    QRect area;
    if (mainWindow_)
        area = mainWindow_->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

int WaitWindowKeyCode(int qtKey, const QString& text) {
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
    if (qtKey == Qt::Key_Escape) return 27;
    // Control characters fall through to Qt's code. A typed "a" gives 97 and "A" 65, while Qt's
    // key is 65 for both.
    if (!text.isEmpty() && text.at(0).unicode() >= 32) return text.at(0).unicode();
    return qtKey;
}

}  // namespace zorv
