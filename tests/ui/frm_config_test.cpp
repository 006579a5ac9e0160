// The settings window on the main window's in-memory settings: shown with the settings and the
// focus on "Razão Social", "&Aplicar" copying the controls back, "&Fechar" discarding edits, and
// every input named by its label.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "core/clock.h"
#include "core/config_store.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/operacoes_fiscais.h"
#include "support/pty_pair.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"
#include "ui/acessibilidade.h"
#include "ui/frm_config.h"

namespace zorv::test {
namespace {

// The window is declared after the settings and services it is given, so they outlive it. It works
// on this settings object in memory, and tests that touch files create their own scratch folder.
class FrmConfigTest : public ::testing::Test {
  protected:
    // This body runs after the members are built, so the window was created over default settings.
    // The values reach the controls only because the window loads them when it is shown; loading
    // in its constructor would miss them.
    FrmConfigTest() {
        settings.Empresa_Bairro = "CENTRO";
        settings.ECF_Porta = "2";
        settings.ImprFiscal = "ecfBematech";
        settings.MultiUsuario = "S";
        // One more than the spin box takes: it shows 3, and "&Aplicar" then stores that 3.
        settings.Empresa_QtdeDecimais = 4;
    }
    // Activation and the event round let the focus settle before it is checked. Calling this again
    // after a close reloads the controls from the settings, which several tests rely on.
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

    ScriptedUIServices ui;
    TMainSettings settings;
    TFrmConfig janela{settings, ui};
};

TEST_F(FrmConfigTest, ShowsTheSettingsWithTheFocusOnTheCompanyName) {
    Mostrar();
    EXPECT_EQ(QApplication::focusWidget(), Achar<QLineEdit>("EdtRazaoSocial"));
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "CENTRO");
    // ECF_Porta "2" selects the second button; the same digit is written back on "&Aplicar".
    EXPECT_TRUE(Achar<QRadioButton>("RdBttnCOM2")->isChecked());
    EXPECT_EQ(Achar<QComboBox>("CmbBxImprFiscal")->currentText(), "ecfBematech");
    EXPECT_EQ(Achar<QComboBox>("CmbBxImprFiscal")->count(), 12);
    EXPECT_TRUE(Achar<QCheckBox>("CkBxMultiUsuario")->isChecked());
    EXPECT_EQ(Achar<QSpinBox>("SpnEdtQtdeCasasDecimais")->value(), 3);
}

// Each COM button names its device: [Portas] first, then the machine's devices (a test
// folder standing for /dev), then the built-in port.
TEST_F(FrmConfigTest, ThePortButtonsShowTheirDevices) {
    // Created after the fixture's window, which still finds the file below because the ports are
    // looked up when it is shown.
    ScratchHome home;
    // A pseudo-terminal gives the link below a real terminal device to point at, without any
    // hardware.
    PtyPair adaptador;
    std::filesystem::create_directories(home.File("dev"));
    std::filesystem::create_symlink(adaptador.SlavePath(), home.File("dev/ttyUSB0"));
    home.Write("ZorvECF.ini", "[Portas]\nCOM2=/dev/ttyS9\n");
    SetSerialDeviceFolders({home.File("dev"), home.File("sys")});
    Mostrar();
    // Cleared as soon as the buttons have their texts, so the test folders do not stay in force
    // for later tests.
    SetSerialDeviceFolders({});
    // COM2 is taken by its [Portas] entry. COM1 gets the single device found, and COM3, with none
    // left, falls back to the built-in port, whose number is one lower: /dev/ttyS2.
    EXPECT_EQ(Achar<QRadioButton>("RdBttnCOM1")->text().toStdString(),
              "COM1 (" + home.File("dev/ttyUSB0") + ")");
    EXPECT_EQ(Achar<QRadioButton>("RdBttnCOM2")->text(), "COM2 (/dev/ttyS9)");
    EXPECT_EQ(Achar<QRadioButton>("RdBttnCOM3")->text(), "COM3 (/dev/ttyS2)");
    EXPECT_TRUE(Achar<QRadioButton>("RdBttnCOM2")->isChecked());
}

// The window opens whole on a 1024×768 screen, title bar included, even when the ports show
// long device paths.
TEST_F(FrmConfigTest, FitsACounters1024By768Screen) {
    ScratchHome home;
    std::filesystem::create_directories(home.File("dev"));
    // Four names for four buttons, so each shows a long scratch path, the widest case. Empty files
    // are enough here.
    for (const char* nome : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyACM1"})
        home.Write("dev/" + std::string(nome), "");
    SetSerialDeviceFolders({home.File("dev"), home.File("sys")});
    Mostrar();
    SetSerialDeviceFolders({});
    // An ASSERT, because the size measured below proves little unless the long paths are on the
    // buttons.
    ASSERT_EQ(Achar<QRadioButton>("RdBttnCOM4")->text().toStdString(),
              "COM4 (" + home.File("dev/ttyACM1") + ")");
    // The hint is the size the layout asks for, whatever screen the test runs on.
    const QSize tamanho = janela.sizeHint();
    EXPECT_LE(tamanho.width(), 1024);
    // 40 pixels are kept back for the title bar, leaving 728 for the window's contents.
    EXPECT_LE(tamanho.height(), 768 - 40);
    // Fitting the screen must not squeeze the key field: it has to be at least as wide as this
    // file name drawn in its own font.
    EXPECT_GE(
        Achar<QLineEdit>("EdtChavePrivada")->width(),
        Achar<QLineEdit>("EdtChavePrivada")->fontMetrics().horizontalAdvance("chave-loja.pem"));
}

// The data folder is shown; the signing key's file is named in the field, "Gerar chave" makes a
// new one there, and "&Aplicar" writes its name; "&Fechar" does not.
TEST_F(FrmConfigTest, ShowsTheDataFolderAndGeneratesTheSigningKey) {
    ScratchHome home;
    // The setting names a file that is not created, so the first "Gerar chave" finds no key to
    // replace and needs no answer.
    home.Write("ZorvECF.ini", "[Assinatura]\nChavePrivada=antiga.pem\n");
    Mostrar();
    EXPECT_EQ(Achar<QLabel>("LblPastaDados")->text().toStdString(),
              "Pasta de dados: " + home.path());
    EXPECT_EQ(Achar<QLineEdit>("EdtChavePrivada")->text(), "antiga.pem");

    Clicar("BttnGerarChave");
    EXPECT_EQ(Achar<QLineEdit>("EdtChavePrivada")->text(), "chave-assinatura.pem");
    EXPECT_NE(home.Read("chave-assinatura.pem").find("PRIVATE KEY"), std::string::npos);
    EXPECT_NE(Achar<QLabel>("LblChavePublica")->text().indexOf("BEGIN PUBLIC KEY"), -1);
    // Each generated pair is different, so comparing the public file later tells whether a new key
    // was made.
    const std::string primeira = home.Read("chave-assinatura-publica.pem");
    // Closing drops the new name from the field, but the key files stay on disk; that is why the
    // next "Gerar chave" has something to ask about.
    Clicar("BttnFechar");
    EXPECT_EQ(LerConfiguracao(kArquivoConfiguracao, "Assinatura", "", "ChavePrivada"),
              "antiga.pem");

    // A key already there is replaced only when the operator says so.
    Mostrar();
    // "No" must leave both the file and the field alone; the field shows the old name again
    // because the window was reloaded from the settings.
    ui.answers = {MsgAnswer::No};
    Clicar("BttnGerarChave");
    EXPECT_EQ(home.Read("chave-assinatura-publica.pem"), primeira);
    EXPECT_EQ(Achar<QLineEdit>("EdtChavePrivada")->text(), "antiga.pem");
    ui.answers = {MsgAnswer::Yes};
    Clicar("BttnGerarChave");
    EXPECT_NE(home.Read("chave-assinatura-publica.pem"), primeira);
    // Only now does the new name reach the settings file; until here it was only in the field.
    Clicar("BttnAplicar");
    EXPECT_EQ(LerConfiguracao(kArquivoConfiguracao, "Assinatura", "", "ChavePrivada"),
              "chave-assinatura.pem");
}

TEST_F(FrmConfigTest, FecharDiscardsAndAplicarCopiesTheControlsBack) {
    Mostrar();
    Achar<QLineEdit>("EdtBairro")->setText("JARDIM");
    Clicar("BttnFechar");
    EXPECT_EQ(settings.Empresa_Bairro, "CENTRO");
    // Showing the window again must bring back the stored value, not the abandoned edit.
    Mostrar();
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "CENTRO");

    Achar<QLineEdit>("EdtBairro")->setText("JARDIM");
    // Radio buttons exclude one another, so this also releases COM2 and the port becomes "4".
    Achar<QRadioButton>("RdBttnCOM4")->setChecked(true);
    Clicar("BttnAplicar");
    EXPECT_EQ(settings.Empresa_Bairro, "JARDIM");
    EXPECT_EQ(settings.ECF_Porta, "4");
    EXPECT_EQ(settings.MultiUsuario, "S");
    // Not edited here: the 4 set by the fixture was limited to 3 by the spin box and copied back
    // like the other controls.
    EXPECT_EQ(settings.Empresa_QtdeDecimais, 3);

    // Restoring goes back to what was last applied, "JARDIM", and not to the "CENTRO" the window
    // first showed.
    Achar<QLineEdit>("EdtBairro")->setText("OUTRO");
    Clicar("BttnRestaurar");
    EXPECT_EQ(Achar<QLineEdit>("EdtBairro")->text(), "JARDIM");
}

TEST_F(FrmConfigTest, EveryInputIsNamedByItsLabel) {
    Mostrar();
    // Compared with an empty list instead of calling empty(), so a failure prints the names of the
    // unlabelled inputs.
    EXPECT_EQ(CamposSemRotulo(janela), std::vector<std::string>{});
    EXPECT_EQ(Achar<QLineEdit>("EdtRazaoSocial")->accessibleName(), "Razão Social");
    EXPECT_EQ(Achar<QCheckBox>("CkBxMultiUsuario")->accessibleName(), "Multi-usuário");
    EXPECT_EQ(Achar<QComboBox>("CmbBxOutrasOpcoes")->accessibleName(), "Outras opções");
}

TEST_F(FrmConfigTest, FazerRunsTheOptionShownInTheListAndTheMenuClosesTheWindow) {
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
    SystemClock relogio;
    TOperacoesFiscais operacoes(ecf, ui, relogio, "", "");
    int abertas = 0;
    // Counting the calls tells both that an option ran and that it ran once.
    operacoes.AbrirUltimaReducaoZ = [&] { ++abertas; };
    janela.Operacoes = &operacoes;
    Mostrar();
    auto* opcoes = Achar<QComboBox>("CmbBxOutrasOpcoes");
    // An ASSERT, because the positions 6 and 8 used below depend on this length.
    ASSERT_EQ(opcoes->count(), 9);
    EXPECT_EQ(opcoes->currentIndex(), 2);
    opcoes->setCurrentIndex(6);  // the separator
    Clicar("BttnFazerOutrasOpcoes");
    // setEditText changes the text shown but not the current index, so typed text must not open
    // the last reduction either.
    opcoes->setEditText("Consultar dados");
    Clicar("BttnFazerOutrasOpcoes");
    EXPECT_EQ(abertas, 0);
    // The last entry is the one wired to the counter.
    opcoes->setCurrentIndex(8);
    Clicar("BttnFazerOutrasOpcoes");
    EXPECT_EQ(abertas, 1);

    // The pop-up menu: "Fechar Janela", then the maintenance actions.
    janela.PreencherMenuManutencao = [](QMenu& menu) { menu.addAction("Verificar"); };
    QMenu menu;
    // The menu is only filled and not popped up, so its entries can be read without waiting for a
    // choice.
    janela.MontarMenu(menu);
    const auto itens = menu.actions();
    // "Fechar Janela", a separator and the single action added by the callback make 3.
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0]->text(), "Fechar Janela");
    EXPECT_TRUE(itens[1]->isSeparator());
    EXPECT_EQ(itens[2]->text(), "Verificar");
    itens[0]->trigger();
    EXPECT_FALSE(janela.isVisible());
}

}  // namespace
}  // namespace zorv::test
