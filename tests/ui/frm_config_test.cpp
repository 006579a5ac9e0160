// The settings window on the main window's in-memory settings: shown with the settings and the
// focus on "Razão Social", "&Aplicar" copying the controls back, "&Fechar" discarding edits, and
// every input named by its label.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "ui/frm_config.h"

namespace zorv::test {
namespace {

class FrmConfigTest : public ::testing::Test {
  protected:
    FrmConfigTest() {
        settings.Empresa_Bairro = "CENTRO";
        settings.ECF_Porta = "2";
        settings.ImprFiscal = "ecfBematech";
        settings.MultiUsuario = "S";
        settings.Empresa_QtdeDecimais = 4;
    }
    void Mostrar() {
        janela.show();
        QApplication::setActiveWindow(&janela);
        QApplication::processEvents();
    }
    template <class T>
    T* Achar(const char* nome) {
        return janela.findChild<T*>(nome);
    }
    void Clicar(const char* botao) { Achar<QPushButton>(botao)->click(); }

    TMainSettings settings;
    TFrmConfig janela{settings};
};

TEST_F(FrmConfigTest, ShowsTheSettingsWithTheFocusOnTheCompanyName) {
    Mostrar();
    EXPECT_EQ(QApplication::focusWidget(), Achar<QLineEdit>("EdtRazaoSocial"));
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "CENTRO");
    EXPECT_TRUE(Achar<QRadioButton>("RdBttnCOM2")->isChecked());
    EXPECT_EQ(Achar<QComboBox>("CmbBxImprFiscal")->currentText(), "ecfBematech");
    EXPECT_EQ(Achar<QComboBox>("CmbBxImprFiscal")->count(), 12);
    EXPECT_TRUE(Achar<QCheckBox>("CkBxMultiUsuario")->isChecked());
    EXPECT_EQ(Achar<QSpinBox>("SpnEdtQtdeCasasDecimais")->value(), 3);
}

TEST_F(FrmConfigTest, FecharDiscardsAndAplicarCopiesTheControlsBack) {
    Mostrar();
    Achar<QLineEdit>("EdtBairro")->setText("JARDIM");
    Clicar("BttnFechar");
    EXPECT_EQ(settings.Empresa_Bairro, "CENTRO");
    Mostrar();
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "CENTRO");

    Achar<QLineEdit>("EdtBairro")->setText("JARDIM");
    Achar<QRadioButton>("RdBttnCOM4")->setChecked(true);
    Clicar("BttnAplicar");
    EXPECT_EQ(settings.Empresa_Bairro, "JARDIM");
    EXPECT_EQ(settings.ECF_Porta, "4");
    EXPECT_EQ(settings.MultiUsuario, "S");
    EXPECT_EQ(settings.Empresa_QtdeDecimais, 3);

    Achar<QLineEdit>("EdtBairro")->setText("OUTRO");
    Clicar("BttnRestaurar");
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "JARDIM");
}

TEST_F(FrmConfigTest, EveryInputIsNamedByItsLabel) {
    for (QWidget* campo : janela.findChildren<QWidget*>()) {
        const bool entrada = qobject_cast<QLineEdit*>(campo) || qobject_cast<QCheckBox*>(campo) ||
                             qobject_cast<QSpinBox*>(campo) || qobject_cast<QComboBox*>(campo);
        if (!entrada || campo->parent() == nullptr || qobject_cast<QComboBox*>(campo->parent()) ||
            qobject_cast<QSpinBox*>(campo->parent()))
            continue;  // the edit inside a combo or spin box belongs to it
        EXPECT_FALSE(campo->accessibleName().isEmpty()) << campo->objectName().toStdString();
    }
    EXPECT_EQ(Achar<QLineEdit>("EdtRazaoSocial")->accessibleName(), "Razão Social");
    EXPECT_EQ(Achar<QCheckBox>("CkBxMultiUsuario")->accessibleName(), "Multi-usuário");
}

}  // namespace
}  // namespace zorv::test
