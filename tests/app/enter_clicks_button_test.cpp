// Enter presses the focused button of a dialog, and leaves the sale screen's keys alone.
#include "app/enter_clicks_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace zorv {
namespace {

// Shows the same small dialog twice, named once as a settings window and once as the sale screen,
// with the filter installed on the whole application. Return on the focused button must click it
// once under the first name and not at all under the second, so the object name alone makes the
// difference.
TEST(EnterAcionaBotao, EnterPressesTheFocusedButtonOnlyOutsideTheSaleScreen) {
    TEnterAcionaBotao filtro;
    qApp->installEventFilter(&filtro);
    for (const char* janela : {"FrmConfig", "FrmZorvECF"}) {
        QDialog dialogo;
        dialogo.setObjectName(janela);
        auto* layout = new QVBoxLayout(&dialogo);
        auto* campo = new QLineEdit(&dialogo);
        auto* botao = new QPushButton("&Gravar", &dialogo);
        // Qt itself clicks an auto-default button on Return; with that off, a click can only come
        // from the filter.
        botao->setAutoDefault(false);
        layout->addWidget(campo);
        layout->addWidget(botao);
        int cliques = 0;
        QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Return);
        EXPECT_EQ(cliques, std::string(janela) == "FrmConfig" ? 1 : 0) << janela;
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);  // a field is not a button
        EXPECT_LE(cliques, 1);
    }
    qApp->removeEventFilter(&filtro);
}

}  // namespace
}  // namespace zorv
