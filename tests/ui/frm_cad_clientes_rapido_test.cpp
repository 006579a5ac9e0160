// The quick client window: the check of the number when its field is left, the lookup in CL
// and the saving of a new or an existing client.
#include "ui/frm_cad_clientes_rapido.h"

#include <QAction>
#include <QPushButton>

#include "frm_zorvecf_fixture.h"

namespace zorv::test {
namespace {

// The window is held by pointer and opened by each test, because some must add clients or choose a
// proposed number first. The data module, the scripted messages and Activate come from the base
// fixture.
class QuickClientTest : public SaleScreenTest {
  protected:
    // A second call builds the new window and then destroys the old one. Activation matters: Qt
    // reports a focused widget only in the active window, and many checks here depend on the
    // focus.
    void OpenWindow(const std::string& proposed = "") {
        frm = std::make_unique<TFrmCadClientesRapido>(*dm_, ui_, proposed);
        frm->show();
        Activate(frm.get());
    }
    QLineEdit* Field(const char* name) { return frm->findChild<QLineEdit*>(name); }
    std::string Value(const char* name) { return Field(name)->text().toStdString(); }
    // focusWidget is null when nothing has the focus; the empty name then makes a comparison fail
    // readably where a null pointer would crash.
    std::string FocusedField() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                           : "";
    }
    // Types the number into the empty field and leaves it with Tab.
    void EnterNumber(const std::string& number) {
        // Focus comes first because Tab must leave this field for the check to run. Clearing is
        // needed too: a refused number stays in the field, and typed keys would be added to it.
        Field("Edit_cpf")->setFocus();
        Field("Edit_cpf")->clear();
        QTest::keyClicks(Field("Edit_cpf"), QString::fromStdString(number));
        QTest::keyClick(Field("Edit_cpf"), Qt::Key_Tab);
    }
    void Save() { frm->findChild<QPushButton*>("BttnSalvar")->click(); }
    // The table is opened here, so a test can count without preparing it.
    int Clients() {
        dm_->TbClientes.Open();
        return dm_->TbClientes.RecordCount();
    }

    std::unique_ptr<TFrmCadClientesRapido> frm;
};

TEST_F(QuickClientTest, OpensWithTheProposedNumberAndTheFocusInIt) {
    OpenWindow("52998224725");
    EXPECT_EQ(frm->windowTitle(), "Cadastro rápido de clientes");
    EXPECT_EQ(Value("Edit_cpf"), "52998224725");
    EXPECT_EQ(FocusedField(), "Edit_cpf");
    // 14 characters hold a CNPJ's digits or a CPF with its punctuation, as in "123.456.789-09".
    EXPECT_EQ(Field("Edit_cpf")->maxLength(), 14);
}

TEST_F(QuickClientTest, NumberIsCheckedWhenItsFieldIsLeft) {
    struct Case {
        const char* typed;
        const char* message;  // "" when accepted
        const char* kept;     // the field afterwards
    };
    // The number of digits picks the rule: 11 is checked as a CPF, 14 as a CNPJ, and 10 or 12 are
    // refused outright. For 123456789 the weighted sums 210 and 255 leave 1 and 2 modulo 11,
    // giving the digits 0 and 9, so ending in 09 passes and 00 fails. Repeated digits such as
    // 11111111111 satisfy the same arithmetic and are accepted.
    const Case cases[] = {
        {"123.456.789-09", "", "12345678909"},
        {"12345678900", "CPF 12345678900 inválido!", "12345678900"},
        {"11111111111", "", "11111111111"},
        {"00000000000", "", "00000000000"},
        {"11111111112", "CPF 11111111112 inválido!", "11111111112"},
        {"11111111111180", "", "11111111111180"},
        {"11111111111181", "CPF 11111111111181 inválido!", "11111111111181"},
        {"123456789012", "CPF/CNPJ inválido. Verifique o número de dígitos.", "123456789012"},
        {"1234567890", "CPF/CNPJ inválido. Verifique o número de dígitos.", "1234567890"},
    };
    OpenWindow();
    for (const Case& c : cases) {
        // Emptied for each row so that a size of 1 means this row raised exactly one message.
        ui_.messages.clear();
        EnterNumber(c.typed);
        // An accepted number loses its punctuation; a refused one stays as typed, ready to be
        // corrected.
        EXPECT_EQ(Value("Edit_cpf"), c.kept) << c.typed;
        // The first character is the terminating zero when the expected message is empty, so this
        // separates refused rows from accepted ones.
        if (*c.message) {
            ASSERT_EQ(ui_.messages.size(), 1u) << c.typed;
            EXPECT_EQ(ui_.messages[0].text, c.message);
            EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Information);
            // A refusal brings the focus back although Tab was pressed; an accepted number lets it
            // move on to the name.
            EXPECT_EQ(FocusedField(), "Edit_cpf") << c.typed;
        } else {
            EXPECT_TRUE(ui_.messages.empty()) << c.typed << ": " << ui_.LastMessage();
            EXPECT_EQ(FocusedField(), "Edit_nome") << c.typed;
            // The table has no clients in this test, so each accepted number is a new one.
            EXPECT_TRUE(frm->ClienteNovo());
        }
    }
}

TEST_F(QuickClientTest, EmptyNumberIsRefusedWhenLeft) {
    OpenWindow();
    // Nothing is typed before Tab. A blank number has its own text and the Error icon, while a
    // wrong one is only Information.
    QTest::keyClick(Field("Edit_cpf"), Qt::Key_Tab);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "CPF/CNPJ em branco!");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(FocusedField(), "Edit_cpf");
}

TEST_F(QuickClientTest, NewClientNeedsNumberAndNameAndIsAppended) {
    OpenWindow();
    // The number is accepted first, so the missing name is the one reason left for Save to refuse.
    EnterNumber("39053344705");
    Save();
    EXPECT_EQ(ui_.LastMessage(), "Nome do cliente não informado.");
    EXPECT_EQ(FocusedField(), "Edit_nome");
    EXPECT_EQ(Clients(), 0);
    EXPECT_TRUE(frm->isVisible());

    QTest::keyClicks(Field("Edit_nome"), "ANA PEREIRA");
    QTest::keyClicks(Field("Edit_CI"), "12.345.678-9");
    Save();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    // Closing only hides the window; the fixture still owns it, so the saved values can be read
    // afterwards.
    EXPECT_EQ(frm->CPFCNPJSalvo(), "39053344705");
    EXPECT_EQ(frm->NomeSalvo(), "ANA PEREIRA");
    // Locate must succeed before the fields are read, since FieldByName reads the current record.
    ASSERT_TRUE(dm_->TbClientes.Locate("CNPJ_CPF", "39053344705"));
    EXPECT_EQ(dm_->TbClientes.FieldByName("NOME").AsString(), "ANA PEREIRA");
    EXPECT_EQ(dm_->TbClientes.FieldByName("IE_RG").AsString(), "12.345.678-9");
    EXPECT_EQ(Clients(), 1);
}

TEST_F(QuickClientTest, EmptyNumberIsNotSaved) {
    OpenWindow();
    // The number field is never left with Tab, so the refusal comes from Save itself, with a
    // different text from the one shown on leaving.
    Field("Edit_nome")->setText("SEM DOCUMENTO");
    Save();
    EXPECT_EQ(ui_.LastMessage(), "CPF ou CNPJ não informado.");
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(Clients(), 0);
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(QuickClientTest, ExistingClientIsShownAndUpdatedInPlace) {
    // The second client is there so that the final count of 2 shows neither an added nor a lost
    // row.
    AddClient("11222333000181", "MERCADO CENTRAL", "123456");
    AddClient("52998224725", "OUTRO");
    OpenWindow();
    EnterNumber("11222333000181");
    EXPECT_FALSE(frm->ClienteNovo());
    EXPECT_EQ(Value("Edit_nome"), "MERCADO CENTRAL");
    EXPECT_EQ(Value("Edit_CI"), "123456");
    Field("Edit_nome")->setText("MERCADO CENTRAL LTDA");
    // Clearing a loaded field has to erase the stored "123456", not count as "unchanged".
    Field("Edit_CI")->clear();
    Save();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(Clients(), 2);
    ASSERT_TRUE(dm_->TbClientes.Locate("CNPJ_CPF", "11222333000181"));
    EXPECT_EQ(dm_->TbClientes.FieldByName("NOME").AsString(), "MERCADO CENTRAL LTDA");
    EXPECT_EQ(dm_->TbClientes.FieldByName("IE_RG").AsString(), "");
    EXPECT_EQ(frm->NomeSalvo(), "MERCADO CENTRAL LTDA");
}

// What the operator types over a loaded client replaces the name instead of joining it.
TEST_F(QuickClientTest, TypingOverALoadedClientReplacesTheName) {
    AddClient("52998224725", "JOSÉ CARLOS PEREIRA");
    OpenWindow();
    EnterNumber("52998224725");
    ASSERT_EQ(FocusedField(), "Edit_nome");
    // Real key presses are needed: setText would replace the name in any case, whereas typed keys
    // replace it only if it is selected.
    QTest::keyClicks(Field("Edit_nome"), "JOAO DA SILVA");
    EXPECT_EQ(Value("Edit_nome"), "JOAO DA SILVA");
}

TEST_F(QuickClientTest, SavingANumberNeverLeftChecksItFirstAndKeepsTheName) {
    AddClient("52998224725", "JOAO");
    OpenWindow();
    EnterNumber("52998224725");  // an existing client
    Field("Edit_cpf")->setFocus();
    // setText does not move the focus, and neither does the button's click(), so the check on
    // leaving never runs and Save has to do it.
    Field("Edit_cpf")->setText("12345678900");  // changed and saved without leaving the field
    Save();
    EXPECT_EQ(ui_.LastMessage(), "CPF 12345678900 inválido!");
    EXPECT_TRUE(frm->isVisible());
    // The window last loaded JOAO's record. This number is not in the table, so Save must look it
    // up again and append; reusing the loaded record would rename JOAO.
    Field("Edit_cpf")->setText("39053344705");
    Field("Edit_nome")->setText("NOVA CLIENTE");
    Save();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(Clients(), 2);  // a new row: the old client keeps its name
    ASSERT_TRUE(dm_->TbClientes.Locate("CNPJ_CPF", "52998224725"));
    EXPECT_EQ(dm_->TbClientes.FieldByName("NOME").AsString(), "JOAO");
}

TEST_F(QuickClientTest, EscapeAndCancelStoreNothing) {
    OpenWindow("39053344705");
    Field("Edit_nome")->setText("QUALQUER");
    QTest::keyClick(Field("Edit_nome"), Qt::Key_Escape);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(frm->result(), QDialog::Rejected);
    EXPECT_EQ(Clients(), 0);

    // The second window starts with no number and nothing typed, and Cancel must not run the blank
    // check.
    OpenWindow("");
    frm->findChild<QPushButton*>("BttnCancelar")->click();
    EXPECT_FALSE(frm->isVisible());
    // Both windows report to the same list, so this covers the Escape above as well.
    EXPECT_TRUE(ui_.messages.empty());  // the empty number was never checked
    EXPECT_EQ(frm->actions().size(), 1);
    EXPECT_EQ(frm->actions()[0]->text(), "Fechar janela");
}

}  // namespace
}  // namespace zorv::test
