/*
 * Puts up a small frameless white window that stays on top: Mostrar centres and paints it, and
 * MostrarProgresso then reveals the hidden bar and moves it.
 */
#include "ui/frm_backup.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace zorv {

TFrmBackup::TFrmBackup(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FrmBackup");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(360, 90);

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName("PnlProgresso");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(panel);

    PrgrsBar = new QProgressBar(panel);
    PrgrsBar->setObjectName("PrgrsBar");
    PrgrsBar->setRange(0, 100);
    PrgrsBar->setValue(0);
    PrgrsBar->setTextVisible(false);  // drawn as one continuous bar
    PrgrsBar->setVisible(false);      // appears with the first progress report
    panelLayout->addWidget(PrgrsBar);

    auto* label = new QLabel("progresso", panel);
    label->setObjectName("LbelProgresso");
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    panelLayout->addWidget(label);

    layout->addWidget(panel);
}

void TFrmBackup::MostrarProgresso(int percent) {
    PrgrsBar->setVisible(true);
    // A report out of range is held at the nearest end, so 120 shows as 100 and -5 as 0.
    PrgrsBar->setValue(std::clamp(percent, 0, 100));
}

void TFrmBackup::Mostrar() {
    // Without a primary screen the window is shown where it is. On a screen 1920 pixels wide that
    // starts at x = 0, the window's 360 pixels give x = (1920 - 360) / 2 = 780.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    // repaint draws before it returns, while show alone leaves the painting to the event loop.
    repaint();
}

}  // namespace zorv
