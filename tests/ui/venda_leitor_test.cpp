// The sale screen with a barcode scanner beside the keyboard: a reading is one item, sold at
// once, with the focus back in the empty code field; and what keeps a sale from being lost.
#include <QComboBox>
#include <QLabel>

#include "frm_zorvecf_fixture.h"
#include "ui/regras_janela_principal.h"

namespace zorv::test {
namespace {

// Drives the sale screen through simulated keys and readings and compares the widgets with the
// texts a cashier would see. The fixture registers one product and opens the window before each
// test, so the readings can start at once. Scan and Type send keys to the focused field, which is
// why the tests place the focus first and check where it lands. Answers queued in ui_ reply to the
// questions of the screen, and the texts shown are collected in ui_.messages.
constexpr char kArroz[] = "7891000100103";

class VendaLeitorTest : public SaleScreenTest {
  protected:
    void SetUp() override {
        AddProduct(kArroz, "ARROZ TIPO 1 5KG", "PC", 4.99, 5.5);
        Open();
    }
};

TEST_F(VendaLeitorTest, EnterOnTheEmptyClientThenTenReadingsSellTenItems) {
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusedName(), "EdtCodgItem");
    for (int i = 0; i < 10; ++i) {
        Scan(kArroz);
        EXPECT_EQ(FocusedName(), "EdtCodgItem") << i;
        EXPECT_EQ(Text("EdtCodgItem"), "") << i;
        EXPECT_EQ(Label("LbelProduto"), "ARROZ TIPO 1 5KG") << i;
    }
    // Equal readings are not merged: ten rows of 1,000 each, not one row of 10,000.
    EXPECT_EQ(List("LstBxCodg"), QStringList(10, kArroz));
    EXPECT_EQ(List("LstBxQtde"), QStringList(10, "1,000"));
    EXPECT_EQ(List("LstBxVlrUntr"), QStringList(10, "4,99"));
    EXPECT_EQ(Text("EdtTotlGerl"), "49,90");
    // The paid amount follows the total with nothing typed in it: 10 x 4,99 = 49,90.
    EXPECT_EQ(Text("EdtVlrPago"), "49,90");
    EXPECT_EQ(Label("LbelContRegistros"), "10 registros");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.LastMessage();
}

TEST_F(VendaLeitorTest, QuantityTypedBeforeTheReadingAndThePriceOfTheTermKind) {
    struct Caso {
        const char* prefixo;
        bool prazo;
        const char* qtde;
        const char* total;
    };
    const Caso casos[] = {
        {"3*", false, "3,000", "14,97"},
        {"1,5*", false, "1,500", "7,49"},
        {"", true, "1,000", "5,50"},
        {"2*", true, "2,000", "11,00"},
    };
    // The prefix and the reading land in the same field, so "3*" plus the code sells 3 x 4,99 =
    // 14,97. 1,5 x 4,99 is 7,485 and shows as 7,49; the term price gives 2 x 5,50 = 11,00.
    for (const Caso& caso : casos) {
        Find<QRadioButton>(caso.prazo ? "RdBttnPrazo" : "RdBttnVista")->setChecked(true);
        FocusOn("EdtCodgItem");
        QTest::keyClicks(Focused(), caso.prefixo);  // by hand
        Scan(kArroz);
        EXPECT_EQ(List("LstBxQtde").value(0), caso.qtde) << caso.prefixo;
        EXPECT_EQ(List("LstBxVlrTotl").value(0), caso.total) << caso.prefixo;
        EXPECT_EQ(Text("EdtCodgItem"), "");
        // F7 empties the list, so value(0) in the next round reads that round's item and not an
        // earlier one.
        Press(Qt::Key_F7);
        EXPECT_EQ(List("LstBxCodg").size(), 0);
    }
    EXPECT_TRUE(ui_.messages.empty()) << ui_.LastMessage();  // stored prices left alone
}

TEST_F(VendaLeitorTest, CodeNotFoundStaysSelectedSoTheNextReadingReplacesIt) {
    FocusOn("EdtCodgItem");
    Scan("7890000099999");
    EXPECT_EQ(ui_.LastMessage(), "Produto não encontrado.");
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    // The selection matters because the next keys overwrite selected text; without it the second
    // code would be appended to the first and not be found either.
    EXPECT_EQ(Edit("EdtCodgItem")->selectedText(), "7890000099999");
    Scan(kArroz);
    EXPECT_EQ(List("LstBxCodg"), QStringList{kArroz});
    EXPECT_EQ(Text("EdtCodgItem"), "");

    // Typed by hand and not found: selected too.
    Type("55");
    // Leaving with Tab looks the code up as well, and the focus comes back to the field.
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_EQ(Edit("EdtCodgItem")->selectedText(), "55");
}

TEST_F(VendaLeitorTest, TypedCodesKeepTheFieldByFieldEntry) {
    FocusOn("EdtCodgItem");
    Type(kArroz);
    // The same digits typed by hand only move on to the unit field; no item is added yet.
    Press(Qt::Key_Return);
    EXPECT_EQ(FocusedName(), "EdtUnidade");
    EXPECT_TRUE(List("LstBxCodg").isEmpty());

    // A pause above the configured interval is a person too.
    w->Settings.IntervaloLeitorCodigoBarras = "3";
    // The interval is changed after the window was opened and still takes effect on the next
    // entry. The field is cleared so that this code starts from an empty field.
    FocusOn("EdtCodgItem");
    Edit("EdtCodgItem")->clear();
    Scan(kArroz);
    EXPECT_EQ(FocusedName(), "EdtUnidade");
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
}

TEST_F(VendaLeitorTest, ClosingWithItemsAsksAndNoKeepsTheSale) {
    FocusOn("EdtCodgItem");
    Scan(kArroz);
    Press(Qt::Key_F10);  // the question closed: No
    // Asserted, not expected, because the next lines index messages[0].
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, kMsgVendaEmAndamento);
    EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui_.messages[0].defaultButton, MsgAnswer::No);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(List("LstBxCodg"), QStringList{kArroz});

    // Closing the window directly meets the same guard as F10: a No leaves it visible.
    ui_.answers = {MsgAnswer::No};
    w->close();
    EXPECT_TRUE(w->isVisible());

    // The answers are used in order, the first for leaving and the second for the backup question,
    // which comes only after leaving was accepted.
    ui_.answers = {MsgAnswer::Yes, MsgAnswer::No};  // leave; no backup
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui_.LastMessage(), "Deseja fazer a cópia de segurança automática agora?");
}

TEST_F(VendaLeitorTest, ChosenProductShowsItsNameAndQuantityOne) {
    FocusOn("EdtCodgItem");
    Scan(kArroz);
    // Makes sure the field does not already hold 1,000, so the check below proves that the call
    // wrote it.
    ASSERT_EQ(Text("EdtQtde"), "0,000");  // after an item, as the entry leaves it
    // This code is not registered in the fixture; the name on the label is the one passed in.
    w->DefinirItemAtual("7891000200200", "KG", 8.49, "FEIJAO CARIOCA 1KG");
    EXPECT_EQ(Label("LbelProduto"), "FEIJAO CARIOCA 1KG");
    EXPECT_EQ(Text("EdtQtde"), "1,000");
}

}  // namespace
}  // namespace zorv::test
