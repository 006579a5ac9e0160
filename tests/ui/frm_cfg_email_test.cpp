// The e-mail settings window: the six fields with their labels, hints and defaults, the masked
// password, "&Aplicar" refusing a server without port and writing the keys, and the ways out
// that write nothing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "configuracao/secao_email.h"
#include "core/config_store.h"
#include "core/secret_env.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "ui/exibir_modal.h"
#include "ui/frm_cfg_email.h"

namespace zorv::test {
namespace {

// Here the window is built inside each test and not in the fixture, because it reads the settings
// file in its constructor and some tests must write that file first.
class FrmCfgEmailTest : public ::testing::Test {
  protected:
    // The window is a parameter because a test may have two open at once. T can also be an action,
    // since findChild searches objects of any kind.
    template <class T>
    T* Achar(QWidget& janela, const char* nome) {
        T* w = janela.findChild<T*>(nome);
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // The next control the Tab key reaches.
    static QWidget* ProximoNoTab(QWidget* w) {
        // Qt's focus chain is a ring that also holds labels and containers, so those without the
        // Tab bit are passed over: StrongFocus (0xB) has it, ClickFocus (0x2) does not. The step
        // comes before the test, so w itself is not the answer unless the walk goes all the way
        // round. Whether a control is enabled or visible is not looked at.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    }
    // Each call reads the file again and so shows what was really written; "<ausente>" marks a key
    // that is not there.
    std::string Ler(const char* chave) {
        return LerConfiguracao(kArquivoConfiguracao, kSecaoEmail, "<ausente>", chave);
    }

    ScratchHome home;
    ScratchKeyFile chave;
    ScriptedUIServices ui;
};

TEST_F(FrmCfgEmailTest, ShowsTheFieldsInTabOrderNamedByTheirLabelsWithDefaults) {
    TFrmCfgEmail janela(ui);
    EXPECT_EQ(janela.windowTitle(), "Zorv: Configuração de Email");
    struct Campo {
        const char *nome, *rotulo;
    };
    // The order of the rows is the expected Tab order, since each field is compared with the one
    // reached from the row before.
    const Campo campos[] = {{"EdtRemetente", "Nome do remetente"},
                            {"EdtEndereco", "Endereço eletrônico do remetente (seu email)"},
                            {"EdtSMTP", "Servidor de mensagens enviadas (SMTP)"},
                            {"EdtConta", "Nome da conta"},
                            {"EdtSenha", "Senha da conta"}};
    QWidget* anterior = nullptr;
    for (const Campo& c : campos) {
        auto* edit = Achar<QLineEdit>(janela, c.nome);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(edit->toolTip(),
                  "Dados para configuração da conta de email para envio de "
                  "relatórios através da internet");
        // Qt keeps the link on the label, as its buddy, and offers no way back from the field, so
        // the labels are searched for the one that points here.
        QLabel* label = nullptr;
        for (QLabel* l : janela.findChildren<QLabel*>())
            if (l->buddy() == edit) label = l;
        ASSERT_TRUE(label) << c.nome;
        EXPECT_EQ(label->text(), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(label->toolTip(), "Dados para configuração do email publicitário");
        // The first field has no predecessor to start from.
        if (anterior) {
            EXPECT_EQ(ProximoNoTab(anterior), edit) << c.nome;
        }
        // After the loop this holds the password field, from which the check box must be the next
        // stop.
        anterior = edit;
    }
    auto* seguro = Achar<QCheckBox>(janela, "ChckBxRequerConexaoSegura");
    EXPECT_EQ(ProximoNoTab(anterior), seguro);
    // After the window's own fields, the accountant's address, empty until the shop sets it.
    auto* contador = Achar<QLineEdit>(janela, "EdtEmailContador");
    EXPECT_EQ(ProximoNoTab(seguro), contador);
    EXPECT_EQ(contador->text(), "");
    EXPECT_EQ(contador->accessibleName(),
              QString::fromUtf8("Email do contador (destinatário dos arquivos fiscais)"));
    EXPECT_EQ(ProximoNoTab(contador), Achar<QPushButton>(janela, "BttnAplicar"));
    EXPECT_EQ(seguro->text(), "Requer Conexão Segura");
    EXPECT_TRUE(seguro->isChecked());
    // These defaults are real text in the fields and not placeholders, so "&Aplicar" saves them if
    // they are left alone.
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtRemetente")->text(),
              "Coloque aqui o nome Fantasia ou Razão Social");
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtConta")->text(), "voce");
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtSenha")->text(), "");
    EXPECT_EQ(Achar<QPushButton>(janela, "BttnAplicar")->text(), "&Aplicar");
    EXPECT_EQ(Achar<QPushButton>(janela, "BttnFechar")->text(), "&Fechar");
    // Opening with no settings file at all is normal and must not raise a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmCfgEmailTest, AplicarRefusesServerWithoutPortAndWritesNothing) {
    TFrmCfgEmail janela(ui);
    // The sender is valid and changed; the missing file below shows that one bad field stops the
    // good ones from being written too.
    Achar<QLineEdit>(janela, "EdtRemetente")->setText("Mercearia");
    Achar<QLineEdit>(janela, "EdtSMTP")->setText("smtp.mercearia.test");
    Achar<QPushButton>(janela, "BttnAplicar")->click();

    ASSERT_EQ(ui.messages.size(), 1u);
    // The text is compared exactly, including its carriage returns and runs of spaces.
    EXPECT_EQ(ui.messages[0].text,
              "Você deve constar o número da porta após o\r        endereço do servidor smtp.    "
              "    \r      Exemplo: smtp.seuprovedor.com.br:587");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));
}

TEST_F(FrmCfgEmailTest, AplicarWritesTheKeysWithThePasswordProtectedAndStaysOpen) {
    // Stored before the window is built, so the next check shows that a saved server takes the
    // place of the default.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "smtp.antigo.test:25", "SMTP");
    TFrmCfgEmail janela(ui);
    // Shown so that the later visibility check means something: a window never shown would be
    // invisible anyway.
    janela.show();
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtSMTP")->text(), "smtp.antigo.test:25");
    Achar<QLineEdit>(janela, "EdtSMTP")->setText("smtp.mercearia.test:465");
    Achar<QLineEdit>(janela, "EdtConta")->setText("loja@mercearia.test");
    Achar<QLineEdit>(janela, "EdtSenha")->setText("segredo-da-loja");
    // The box starts checked, so only an explicit change can produce the "N" expected below.
    Achar<QCheckBox>(janela, "ChckBxRequerConexaoSegura")->setChecked(false);
    Achar<QLineEdit>(janela, "EdtEmailContador")->setText("fiscal@contabil.test");
    Achar<QPushButton>(janela, "BttnAplicar")->click();

    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(Ler("SMTP"), "smtp.mercearia.test:465");
    EXPECT_EQ(Ler("Conta"), "loja@mercearia.test");
    EXPECT_EQ(Ler("RequerConexaoSegura"), "N");
    EXPECT_EQ(Ler("EmailContador"), "fiscal@contabil.test");
    // This field was not touched, yet it is in the file: "&Aplicar" writes the fields as they
    // stand and not just the edited ones.
    EXPECT_EQ(Ler("Remetente"), "Coloque aqui o nome Fantasia ou Razão Social");
    // The password must be absent in plain form and still come back whole through LerSenhaEmail,
    // so both directions of its protection are covered.
    EXPECT_EQ(home.Read("ZorvECF.ini").find("segredo-da-loja"), std::string::npos);
    EXPECT_EQ(LerSenhaEmail(TConfiguracao()), "segredo-da-loja");

    // A second window, opened while the first is still there, can know these values only from the
    // settings file.
    TFrmCfgEmail denovo(ui);
    EXPECT_EQ(Achar<QLineEdit>(denovo, "EdtSenha")->text(), "segredo-da-loja");
    EXPECT_FALSE(Achar<QCheckBox>(denovo, "ChckBxRequerConexaoSegura")->isChecked());
    EXPECT_EQ(Achar<QLineEdit>(denovo, "EdtEmailContador")->text(), "fiscal@contabil.test");
}

TEST_F(FrmCfgEmailTest, FecharFecharTelaAndEscCloseWithoutWriting) {
    // The ways out in turn: 0 is the button, 1 the action and 2 the Escape key, each on a new
    // window.
    for (int modo = 0; modo < 3; ++modo) {
        TFrmCfgEmail janela(ui);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // The server has a port, so it would pass the validation; what keeps it out of the file is
        // the way the window is closed.
        Achar<QLineEdit>(janela, "EdtSMTP")->setText("smtp.novo.test:587");
        if (modo == 0) Achar<QPushButton>(janela, "BttnFechar")->click();
        if (modo == 1) {
            auto* acao = Achar<QAction>(janela, "FecharTela");
            EXPECT_EQ(acao->text(), "Fechar Tela");
            // With this policy Qt builds the right-click menu from the window's own actions, which
            // is how the operator reaches "Fechar Tela".
            EXPECT_EQ(janela.contextMenuPolicy(), Qt::ActionsContextMenu);
            acao->trigger();
        }
        if (modo == 2) QTest::keyClick(Achar<QLineEdit>(janela, "EdtSMTP"), Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible()) << modo;
        EXPECT_EQ(janela.result(), QDialog::Rejected);
    }
    // Checked once at the end, since a write by any of the three rounds would have left the file
    // behind.
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));
}

TEST_F(FrmCfgEmailTest, AbrirCfgEmailShowsTheWindowModallyOverItsParent) {
    QWidget pai;
    QString titulo;
    QWidget* dono = nullptr;
    // The hook takes the place of the modal loop, which would wait for an operator. Title and
    // parent are read inside it, while the dialog certainly exists, and its return value stands
    // for the dialog's result.
    SetExibidorModal([&](QDialog& janela) {
        titulo = janela.windowTitle();
        dono = janela.parentWidget();
        return int(QDialog::Rejected);
    });
    AbrirCfgEmail(ui, &pai);
    // The lambda holds references to this test's locals, so it must be removed before they go out
    // of scope.
    SetExibidorModal(nullptr);
    EXPECT_EQ(titulo, "Zorv: Configuração de Email");
    EXPECT_EQ(dono, &pai);
}

TEST_F(FrmCfgEmailTest, DamagedPasswordIsSaidAndTheOtherFieldsAreShown) {
    // A stored password that cannot be recovered. It must cost one message and an empty field,
    // without stopping the window from opening.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "ENC1:AAAAdanificada==", "Senha");
    // A value other than the default "voce", so the check below shows that the account was really
    // loaded despite the bad password.
    GravarConfiguracao(kArquivoConfiguracao, kSecaoEmail, "voce@loja.test", "Conta");
    TFrmCfgEmail janela(ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("danificada"), std::string::npos);
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtConta")->text(), "voce@loja.test");
    EXPECT_EQ(Achar<QLineEdit>(janela, "EdtSenha")->text(), "");
}

}  // namespace
}  // namespace zorv::test
