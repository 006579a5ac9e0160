/*
 * Checks the look and the few state changes of the waiting window and the backup progress window.
 * Each test builds its window directly, finds the child widgets by object name and reads their
 * properties. Showing goes through the window's own methods, and the checks after them depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "ui/frm_aguarde.h"
#include "ui/frm_backup.h"

namespace zorv {
namespace {

TEST(FrmAguarde, ShowsProcessingPanelAndLargeRedAguarde) {
    TFrmAguarde w;
    auto* panel = w.findChild<QLabel*>("PnlProcessamento");
    auto* label = w.findChild<QLabel*>("LbelAguarde");
    // Both pointers are used below, so a renamed child has to stop the test here.
    ASSERT_TRUE(panel && label);
    EXPECT_EQ(panel->text(), "EM PROCESSAMENTO...");
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(label->text(), "Aguarde.");
    EXPECT_TRUE(label->font().bold());
    EXPECT_GT(label->font().pointSize(), panel->font().pointSize());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);

    w.Mostrar("Gerando arquivos Ato Cotepe...");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Gerando arquivos Ato Cotepe...");
}

TEST(FrmBackup, BarAppearsWithTheFirstProgressAndLabelStays) {
    TFrmBackup w;
    auto* bar = w.findChild<QProgressBar*>("PrgrsBar");
    auto* label = w.findChild<QLabel*>("LbelProgresso");
    ASSERT_TRUE(bar && label);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.Mostrar();
    // A child of a hidden window also reports itself invisible, so `Mostrar` must come first for
    // this to say something about the bar itself.
    EXPECT_FALSE(bar->isVisible());
    w.MostrarProgresso(42);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 42);
    w.MostrarProgresso(100);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(label->text(), "progresso");
}

}  // namespace
}  // namespace zorv
