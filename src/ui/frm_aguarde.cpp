/*
 * Builds a small always-on-top notice and brings it up centred on the primary screen. It is
 * non-modal, so Mostrar returns at once and the caller's work can go on while the window stays
 * visible.
 */
#include "ui/frm_aguarde.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zorv {

TFrmAguarde::TFrmAguarde(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
    setObjectName("FrmAguarde");
    setModal(false);
    setCursor(Qt::WaitCursor);
    setFixedSize(320, 150);

    auto* layout = new QVBoxLayout(this);

    auto* panel = new QLabel("EM PROCESSAMENTO...", this);
    panel->setObjectName("PnlProcessamento");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    layout->addWidget(panel);

    auto* aguarde = new QLabel("Aguarde.", this);
    aguarde->setObjectName("LbelAguarde");
    aguarde->setAlignment(Qt::AlignCenter);
    QFont large = aguarde->font();
    large.setBold(true);
    large.setPointSize(20);
    aguarde->setFont(large);
    QPalette red = aguarde->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    aguarde->setPalette(red);
    layout->addWidget(aguarde);
}

void TFrmAguarde::Mostrar(const QString& caption) {
    setWindowTitle(caption);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres within the screen, adding its origin: on a 1920x1080 screen at 0,0 the 320x150
        // window goes to 800,465.
        QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    show();
    repaint();
    // The caller's work may keep the event loop from running, so pending events are handled now to
    // let the window appear.
    QCoreApplication::processEvents();
}

}  // namespace zorv
