// The sale screen driven from the keyboard: items, totals, removal, lookups, the function
// keys and the key-help line.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "core/config_store.h"
#include "venda/teclas_venda.h"
#include "frm_zorvecf_fixture.h"
#include "support/impressora_venda_minima.h"
#include "ui/acessibilidade.h"
#include "ui/frm_cad_clientes_rapido.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"

namespace zorv::test {
namespace {

// Sell with just a code leaves the proposed quantity and price standing, so the first row is 1,000
// at 21,90. The empty messages list at the end shows that accepting a proposed price asks no
// question about the stored one.
TEST_F(SaleScreenTest, SaleTypedFromTheKeyboardSumsToTheCent) {
    AddProduct("7891000100103", "ARROZ TIPO 1 5KG", "PC", 21.9);
    AddProduct("7891000200200", "FEIJAO CARIOCA 1KG", "KG", 8.49);
    Open();
    EXPECT_EQ(FocusedName(), "EdtCPFCNPJClie");
    Sell("7891000100103");
    Sell("7891000200200", "2,5");
    EXPECT_EQ(List("LstBxCodg"), (QStringList{"7891000100103", "7891000200200"}));
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"ARROZ TIPO 1 5KG", "FEIJAO CARIOCA 1KG"}));
    EXPECT_EQ(List("LstBxUnid"), (QStringList{"PC", "KG"}));
    EXPECT_EQ(List("LstBxQtde"), (QStringList{"1,000", "2,500"}));
    EXPECT_EQ(List("LstBxVlrUntr"), (QStringList{"21,90", "8,49"}));
    // Each row is rounded to cents before it is summed: 2,5 x 8,49 is 21,225, shown as 21,23, and
    // 21,90 + 21,23 gives the 43,13 expected below.
    EXPECT_EQ(List("LstBxVlrTotl"), (QStringList{"21,90", "21,23"}));
    EXPECT_EQ(List("LstBxAliq"), (QStringList{"01", "01"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "43,13");
    EXPECT_EQ(Text("EdtVlrLiqd"), "43,13");
    EXPECT_EQ(Text("EdtVlrPago"), "43,13");
    EXPECT_EQ(Label("LbelContRegistros"), "2 registros");
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.LastMessage();
}

// The lookup runs when the code field is left, so Tab is what fills unit, quantity and price.
// Quantity starts at 1,000 and the price comes from the kind selected at that moment.
TEST_F(SaleScreenTest, LookupProposesUnitQuantityAndThePriceOfTheChosenKind) {
    AddProduct("10", "CAFÉ TORRADO 500G", "UN", 15.5, 16.75);
    Open();
    FocusOn("EdtCodgItem");
    Type("10");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtUnidade");
    EXPECT_EQ(Text("EdtUnidade"), "UN");
    EXPECT_EQ(Text("EdtQtde"), "1,000");
    EXPECT_EQ(Text("EdtVlrUntr"), "15,50");
    EXPECT_EQ(Label("LbelProduto"), "CAFÉ TORRADO 500G");

    Find<QRadioButton>("RdBttnPrazo")->setChecked(true);
    // Code 10 is still in the field, so entering and leaving it again repeats the lookup, this
    // time with the second price given to AddProduct, 16,75 instead of 15,50.
    FocusOn("EdtCodgItem");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text("EdtVlrUntr"), "16,75");
}

// The same empty code has two outcomes, decided by whether the sale has items: with none the focus
// is held in the code field, with at least one it moves on to the amount paid. Neither case shows
// a message.
TEST_F(SaleScreenTest, EmptyCodeStaysWithoutItemsAndGoesToAmountPaidWithThem) {
    AddProduct("1", "PAO", "UN", 0.5);
    Open();
    FocusOn("EdtCodgItem");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    Sell("1");
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    Press(Qt::Key_Return);  // empty code: the items are done
    EXPECT_EQ(FocusedName(), "EdtVlrPago");
    EXPECT_TRUE(ui_.messages.empty());
}

// The row keeps the two-character index at the start of the text: "FF- Substituição" gives FF and
// "03 - Alíquota: 18,00" gives 03. The default applies just where the product has no aliquot of
// its own, so product 2 ignores the FF set before it.
TEST_F(SaleScreenTest, EmptyAliquotTakesTheDefaultOfTheSettings) {
    AddProduct("1", "SEM ALIQUOTA", "UN", 2, 0, "");
    AddProduct("2", "COM ALIQUOTA", "UN", 2, 0, "03 - Alíquota: 18,00");
    Open();
    Sell("1");
    // Changed on the open window between two sales of product 1: the setting is read as each item
    // is added, and the row already in the list keeps its II.
    w->Settings.AliqPadrECF = "FF- Substituição";
    Sell("1");
    Sell("2");
    EXPECT_EQ(List("LstBxAliq"), (QStringList{"II", "FF", "03"}));
}

// A repeated code is appended as a row of its own, not merged into the quantity of the first, so
// 4,99 + 4,99 comes from two rows.
TEST_F(SaleScreenTest, SameProductTwiceGivesTwoRows) {
    AddProduct("1", "LEITE", "L", 4.99);
    Open();
    Sell("1");
    Sell("1");
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"LEITE", "LEITE"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "9,98");
}

// 0,333 x 3,00 is 0,999, which rounds to 1,00 in the row. The quantity keeps its three decimals,
// and the total is the sum of the rounded row.
TEST_F(SaleScreenTest, ThirdOfAUnitAtThreeGivesOneReal) {
    AddProduct("1", "QUEIJO", "KG", 3);
    Open();
    Sell("1", "0,333", "3,00");
    EXPECT_EQ(List("LstBxQtde"), QStringList{"0,333"});
    EXPECT_EQ(List("LstBxVlrTotl"), QStringList{"1,00"});
    EXPECT_EQ(Text("EdtTotlGerl"), "1,00");
}

TEST_F(SaleScreenTest, UnitPriceKeepsTheConfiguredDecimals) {
    // Written before Open because the window takes its number of price decimals from the stored
    // settings when it starts.
    GravarConfiguracao(IniFile(), "Config", "3", "Empresa_QtdeDecimais");
    AddProduct("1", "PARAFUSO", "UN", 0.125);
    Open();
    EXPECT_EQ(w->DecimaisPreco(), 3);
    // The configured decimals apply even to the empty price field. Row totals stay in cents
    // whatever the setting, as the last check shows.
    EXPECT_EQ(Text("EdtVlrUntr"), "0,000");
    Sell("1", "7");
    EXPECT_EQ(List("LstBxVlrUntr"), QStringList{"0,125"});
    EXPECT_EQ(List("LstBxVlrTotl"), QStringList{"0,88"});  // 0.875 rounded away from zero
}

// The sale is held in seven parallel lists, one column each, so a removal must take the same row
// out of all of them and then recompute total, amount paid and counter.
TEST_F(SaleScreenTest, F7RemovesTheSelectedRowOrTheLast) {
    const double prices[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        AddProduct(std::to_string(i + 1), "ITEM " + std::to_string(i + 1), "UN", prices[i]);
    Open();
    for (const char* code : {"1", "2", "3", "4", "5"}) Sell(code);
    EXPECT_EQ(Text("EdtTotlGerl"), "15,00");

    // Rows count from 0, so row 2 is ITEM 3 at 3,00, and 15,00 falls to 12,00. Selecting in the
    // description list alone is enough to choose the row for the other six.
    Find<QListWidget>("LstBxDesc")->setCurrentRow(2);
    FocusOn("EdtCodgItem");
    Press(Qt::Key_F7);
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"ITEM 1", "ITEM 2", "ITEM 4", "ITEM 5"}));
    EXPECT_EQ(List("LstBxCodg"), (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(List("LstBxVlrTotl"), (QStringList{"1,00", "2,00", "4,00", "5,00"}));
    for (const char* list : {"LstBxUnid", "LstBxQtde", "LstBxVlrUntr", "LstBxAliq"})
        EXPECT_EQ(List(list).size(), 4) << list;
    EXPECT_EQ(Text("EdtTotlGerl"), "12,00");
    EXPECT_EQ(Text("EdtVlrPago"), "12,00");
    EXPECT_EQ(Label("LbelContRegistros"), "4 registros");

    Press(Qt::Key_F7);  // nothing selected now: the last row goes
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"ITEM 1", "ITEM 2", "ITEM 4"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "7,00");
    // Three rows are left at this point, so three presses empty the sale and the next F7 meets an
    // empty list.
    for (int i = 0; i < 3; ++i) Press(Qt::Key_F7);
    EXPECT_EQ(Label("LbelContRegistros"), "sem registros");
    Press(Qt::Key_F7);  // no items: nothing happens
    EXPECT_EQ(Text("EdtTotlGerl"), "0,00");
    EXPECT_TRUE(ui_.messages.empty());
}

// A typed price that differs from the stored one is used for the item either way; the answer
// decides just whether the product record changes too. Here 9,90 is sold while the record keeps
// 10.
TEST_F(SaleScreenTest, PriceTypedBecomesTheStoredPriceOfItsKindOnlyWhenConfirmed) {
    AddProduct("1", "SABAO", "UN", 10, 11);
    Open();
    Sell("1", "", "9,90");  // the question closed: No
    EXPECT_EQ(ui_.LastMessage(), "Atualizar o preço do produto no cadastro?");
    dm_->TbProdutos.Locate("CODIGO1", "1");
    EXPECT_DOUBLE_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 10);
    Sell("1");
    EXPECT_EQ(List("LstBxVlrUntr"), (QStringList{"9,90", "10,00"}));  // the next one pays 10
    // With no row selected, each F7 drops the last one. This empties the sale, so the final list
    // check sees just the two rows sold afterwards.
    Press(Qt::Key_F7);
    Press(Qt::Key_F7);

    // One answer for each of the next two sales, taken in order: 12,50 against the stored 10, then
    // 13 against the stored 11.
    ui_.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    Sell("1", "", "12,50");
    dm_->TbProdutos.Locate("CODIGO1", "1");
    EXPECT_DOUBLE_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(dm_->TbProdutos.FieldByName("PRCO_PRZO").AsFloat(), 11);

    // The kind selected decides which price field is written: PRCO_PRZO goes from 11 to 13 while
    // PRCO_VSTA keeps the 12,5 stored just before.
    Find<QRadioButton>("RdBttnPrazo")->setChecked(true);
    Sell("1", "", "13");
    dm_->TbProdutos.Locate("CODIGO1", "1");
    EXPECT_DOUBLE_EQ(dm_->TbProdutos.FieldByName("PRCO_VSTA").AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(dm_->TbProdutos.FieldByName("PRCO_PRZO").AsFloat(), 13);
    EXPECT_EQ(List("LstBxVlrUntr"), (QStringList{"12,50", "13,00"}));
}

TEST_F(SaleScreenTest, RefusalsShowTheirMessageAndAddNothing) {
    AddProduct("1", "BRINDE", "UN", 0);
    Open();
    FocusOn("EdtCodgItem");
    // An unknown code is refused as soon as the field is left. The focus and the text stay, so the
    // operator can correct 999 instead of typing it again.
    Type("999");
    Press(Qt::Key_Tab);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Produto não encontrado.");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_EQ(Text("EdtCodgItem"), "999");

    // Typing replaces the 999 left in the field. The product is found, but its price of 0 is
    // proposed and nothing else is typed, so the refusal comes when the item is added.
    Sell("1");  // price 0
    EXPECT_EQ(ui_.LastMessage(), "Valor unitário não informado.");
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);

    // A code changed after its lookup is looked up again when the item is added.
    FocusOn("EdtVlrUntr");
    Type("5");
    // setText changes the code without moving the focus through its field, so the lookup done on
    // leaving that field does not run. Enter on the price has to find out by itself that 998 does
    // not exist.
    w->findChild<QLineEdit*>("EdtCodgItem")->setText("998");
    FocusOn("EdtVlrUntr");
    Press(Qt::Key_Return);
    EXPECT_EQ(ui_.LastMessage(), "Produto não cadastrado.");
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);
    EXPECT_EQ(w->Venda.Quantidade(), 0);
    EXPECT_EQ(Label("LbelContRegistros"), "sem registros");
}

// A price of 0 is refused, but a negative one is not, and a quantity of 0 is accepted as well. The
// setting is stored before Open so that the window starts without the fiscal printer.
TEST_F(SaleScreenTest, NegativePriceAndZeroQuantityAreAcceptedWithoutFiscalPrinter) {
    AddProduct("1", "DEVOLUCAO", "UN", -2.5);
    GravarConfiguracao(IniFile(), "Config", "N", "UtilizaImpressoraFiscal");
    Open();
    Sell("1", "0");
    Sell("1", "2");
    // 0 x -2,5 must read 0,00 with no minus sign, and 2 x -2,5 gives -5,00.
    EXPECT_EQ(List("LstBxVlrTotl"), (QStringList{"0,00", "-5,00"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "-5,00");
}

TEST_F(SaleScreenTest, EmptyUnitHoldsTheFocusUnlessGoingBack) {
    AddProduct("1", "AVULSO", "", 1);
    Open();
    FocusOn("EdtCodgItem");
    Type("1");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtUnidade");
    // The product was stored without a unit, so the field is empty and moving forward is blocked
    // silently. Going back must stay possible, or a wrong code could not be corrected from here.
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtUnidade");
    EXPECT_TRUE(ui_.messages.empty());
    Press(Qt::Key_Backtab);  // back to the code is allowed
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
}

TEST_F(SaleScreenTest, CounterReadsNoneOneAndMany) {
    AddProduct("1", "BALA", "UN", 0.1);
    Open();
    EXPECT_EQ(Label("LbelContRegistros"), "sem registros");
    Sell("1");
    EXPECT_EQ(Label("LbelContRegistros"), "1 registro");
    Sell("1");
    EXPECT_EQ(Label("LbelContRegistros"), "2 registros");
    for (int i = 0; i < 8; ++i) Sell("1");
    EXPECT_EQ(Label("LbelContRegistros"), "10 registros");
    EXPECT_EQ(Text("EdtTotlGerl"), "1,00");  // ten times 0.10, exactly
}

// The discount lowers the net value, 50,00 - 7,50 = 42,50, but leaves the amount paid as it was.
// Adding an item is what brings the two together again.
TEST_F(SaleScreenTest, DiscountChangesTheNetValueButNotTheAmountPaid) {
    AddProduct("1", "VINHO", "GF", 50);
    Open();
    Sell("1");
    Press(Qt::Key_Return);  // empty code: to the amount paid
    // Enter on an empty code skips the discount and lands on the amount paid, so the discount is
    // reached by going backwards.
    Press(Qt::Key_Backtab);
    EXPECT_EQ(FocusedName(), "EdtDesconto");
    Type("7,5");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text("EdtVlrLiqd"), "42,50");
    EXPECT_EQ(Text("EdtVlrPago"), "50,00");
    EXPECT_EQ(Text("EdtDesconto"), "7,50");
    EXPECT_EQ(FocusedName(), "EdtVlrPago");
    Type("50");
    Press(Qt::Key_Return);  // on to the payment form
    EXPECT_EQ(FocusedName(), "CmbBxFormaPgto");
    EXPECT_EQ(Text("EdtVlrPago"), "50,00");

    // The discount survives the new item: 50,00 + 50,00 = 100,00, less 7,50 gives 92,50, which
    // also replaces the 50 typed as amount paid.
    Sell("1");  // a new item sets the amount paid to the net value again
    EXPECT_EQ(Text("EdtTotlGerl"), "100,00");
    EXPECT_EQ(Text("EdtVlrLiqd"), "92,50");
    EXPECT_EQ(Text("EdtVlrPago"), "92,50");
}

TEST_F(SaleScreenTest, KeyHelpLineFollowsTheFocus) {
    AddProduct("1", "X", "UN", 1);
    Open();
    // Reads the label anew at each call, so each check sees the text set by the latest focus
    // change.
    auto help = [&] { return Label("LbelAjuda").toStdString(); };
    EXPECT_EQ(help(), TextoAjudaTeclas(AjudaTeclas::CPFCNPJEntrada));
    EXPECT_EQ(help(), "F2= Clientes       F4= Opções      F8= Cancelar Cupom       F10= Sair");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "RdBttnVista");
    EXPECT_EQ(help(), "F4= Opções      F8= Cancelar Cupom       F10= Sair");
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_EQ(help(), "F3= Cadastro de Produtos       F7= Exclusão de Produto       F10= Sair");
    Type("1");
    // Three Tabs walk through unit, quantity and unit price. The unit and quantity texts name the
    // same keys and differ just in their spacing, which the exact comparison keeps apart.
    Press(Qt::Key_Tab);
    EXPECT_EQ(help(), "F7= Exclusão de Produto      F10= Sair");
    Press(Qt::Key_Tab);
    EXPECT_EQ(help(), "F7= Exclusão de Produto       F10= Sair");
    Press(Qt::Key_Tab);
    EXPECT_EQ(help(), "F7= Exclusão       F10= Sair");
    FocusOn("EdtDesconto");  // the price field sends the focus on to the code
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_EQ(help(), "F3= Cadastro de Produtos       F7= Exclusão de Produto       F10= Sair");
    FocusOn("EdtVlrPago");
    FocusOn("EdtDesconto");
    EXPECT_EQ(help(), "F10= Sair");
    FocusOn("BitBtnImprimeCupom");
    EXPECT_EQ(help(), "IMPRIMIR!       F8= Cancelar Cupom       F10= Sair");
    FocusOn("BitBtnCancelar");
    EXPECT_EQ(help(), "CANCELAR TUDO!          F10= Sair");
    // The client field is visited first because the combo leaves the line as it finds it; straight
    // from the cancel button it would still read CANCELAR TUDO.
    FocusOn("EdtCPFCNPJClie");
    FocusOn("CmbBxFormaPgto");  // the combo sets no text of its own
    EXPECT_EQ(help(),
              "F2= Clientes       F3= Produtos       F4= Opções      F7= Exclusão       F8= "
              "Cancelar Cupom       F10= Sair");
}

TEST_F(SaleScreenTest, KeyPressIsNeutralisedButTypedCharactersGetThrough) {
    Open();
    FocusOn("EdtCodgItem");
    Type("12345");
    QLineEdit* code = Edit("EdtCodgItem");
    // The cursor is put where the key would have a visible effect: at the end for Left and Home,
    // and at 2 for Delete, which would otherwise take out the 3. Backspace, characters and Ctrl+A
    // must still work.
    code->setCursorPosition(5);
    Press(Qt::Key_Left);
    Press(Qt::Key_Home);
    EXPECT_EQ(code->cursorPosition(), 5);
    code->setCursorPosition(2);
    Press(Qt::Key_Delete);
    EXPECT_EQ(code->text(), "12345");
    code->setCursorPosition(5);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(code->text(), "1234");
    QTest::keyClicks(code, "9");
    EXPECT_EQ(code->text(), "12349");
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(code->selectedText(), "12349");
}

TEST_F(SaleScreenTest, F2AndF3WorkOnlyInTheirFields) {
    Open();
    TFrmPesquisaProdutos produtos(*dm_, ui_, TestMonotonicClock(), w->Settings, w->FormatoPreco(),
                                  w->Aliquotas);
    // Set after Open and still found by F3, so the window reads the fixture's context at the
    // moment of the key. The context holds a plain pointer to this local window, which is why it
    // is cleared before the test returns.
    contexto_.PesquisaProdutos = &produtos;
    std::vector<std::string> shown;
    // Stands in for showing the dialog, which would otherwise block the test, and records what
    // would have opened. It captures locals by reference; the fixture's destructor removes it
    // before closing the sale window.
    SetExibidorModal([&](QDialog& dialog) {
        shown.push_back(dialog.objectName().toStdString());
        if (auto* clientes = qobject_cast<TFrmCadClientesRapido*>(&dialog))
            shown.push_back("cpf=" +
                            clientes->findChild<QLineEdit*>("Edit_cpf")->text().toStdString());
        return int(QDialog::Rejected);
    });
    FocusOn("EdtCodgItem");
    Press(Qt::Key_F2);
    EXPECT_TRUE(shown.empty());
    Press(Qt::Key_F3);
    EXPECT_EQ(shown, (std::vector<std::string>{"FrmPesquisaProdutos"}));

    shown.clear();
    FocusOn("EdtCPFCNPJClie");
    // The number is typed so that the empty "cpf=" recorded later proves something: the field is
    // cleared before the handler sees the quick window, and cancelling does not put the number
    // back.
    Type("52998224725");
    Press(Qt::Key_F3);
    EXPECT_TRUE(shown.empty());
    Press(Qt::Key_F2);  // the field is emptied before the window opens
    EXPECT_EQ(shown, (std::vector<std::string>{"FrmCadClientesRapido", "cpf="}));
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "");
    contexto_.PesquisaProdutos = nullptr;
}

TEST_F(SaleScreenTest, CodeFieldOpensTheProductWindowOnEntryWhenConfigured) {
    GravarConfiguracao(IniFile(), "Config", "S", "AbreCadProdutos");
    Open();
    TFrmPesquisaProdutos produtos(*dm_, ui_, TestMonotonicClock(), w->Settings, w->FormatoPreco(),
                                  w->Aliquotas);
    contexto_.PesquisaProdutos = &produtos;
    int opened = 0;
    SetExibidorModal([&](QDialog&) {
        ++opened;
        return int(QDialog::Rejected);
    });
    // From the client field the first Tab stops at the price kind and the second enters the code
    // field, which opens the product window once. Leaving and entering again opens it a second
    // time.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "EdtCodgItem");
    EXPECT_EQ(opened, 1);
    FocusOn("EdtCPFCNPJClie");
    FocusOn("EdtCodgItem");
    EXPECT_EQ(opened, 2);
    contexto_.PesquisaProdutos = nullptr;
}

TEST_F(SaleScreenTest, F4OpensSettingsAndF6F8ReachThePrinter) {
    TMainSettings settings;
    TFrmConfig config(settings, ui_);
    contexto_.Config = &config;
    int settingsShown = 0, drawer = 0, cancels = 0;
    SetExibidorModal([&](QDialog& dialog) {
        // Adds 1 when the dialog shown is this very object, so another window opened by F4 would
        // not count.
        settingsShown += &dialog == &config;
        return int(QDialog::Rejected);
    });
    Open();
    Press(Qt::Key_F4);
    EXPECT_EQ(settingsShown, 1);
    Press(Qt::Key_F6);  // no printer yet: nothing happens, nothing breaks
    // No answer is queued, so the question closes with its default, Cancel. It is asked even
    // though no printer is attached.
    Press(Qt::Key_F8);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Confirma o CANCELAMENTO do último cupom IMPRESSO?");
    EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesCancel);
    EXPECT_EQ(ui_.messages[0].defaultButton, MsgAnswer::Cancel);  // Enter keeps the coupon

    // With the printer the question names the coupon.
    struct Impressora : ImpressoraVendaMinima {
        int &drawer, &cancels;
        Impressora(int& d, int& c) : drawer(d), cancels(c) {}
        std::string DescreverUltimoCupomECF() override { return "COO 000123, total R$ 12,30"; }
        void AbreGavetaECF() override { ++drawer; }
        void CancelarCupomECF() override {
            ++cancels;
            throw std::runtime_error("Impressora não responde");
        }
    } impressora(drawer, cancels);
    contexto_.Impressora = &impressora;
    // Closed with the default again, so this press shows just the question's text; cancels is
    // still 0 after the explicit Cancel that follows.
    Press(Qt::Key_F8);
    EXPECT_EQ(ui_.LastMessage(),
              "Confirma o CANCELAMENTO do último cupom IMPRESSO?\n\nCOO 000123, total R$ 12,30");

    Press(Qt::Key_F6);
    ui_.answers.push_back(MsgAnswer::Cancel);
    Press(Qt::Key_F8);
    EXPECT_EQ(cancels, 0);
    ui_.answers.push_back(MsgAnswer::Yes);
    Press(Qt::Key_F8);
    // One, although F6 was pressed twice: the first press came before the printer was attached.
    EXPECT_EQ(drawer, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(ui_.LastMessage(), "Impressora não responde");
    EXPECT_TRUE(w->isVisible());
    // Both objects are locals that die before the fixture closes the sale window, so the context
    // must not keep pointing at them.
    contexto_.Config = nullptr;
    contexto_.Impressora = nullptr;
}

TEST_F(SaleScreenTest, FunctionKeysDoNothingInTheClosingFields) {
    Open();
    for (const char* field : {"EdtDesconto", "EdtVlrPago", "CmbBxFormaPgto"}) {
        FocusOn(field);
        Press(Qt::Key_F8);
        Press(Qt::Key_F10);
        EXPECT_TRUE(w->isVisible()) << field;
    }
    EXPECT_TRUE(ui_.messages.empty());
    // The same F10 closes the window from the code field, which shows that it was the field that
    // held the key back. The queued No answers the backup question asked at closing.
    FocusOn("EdtCodgItem");
    ui_.answers.push_back(MsgAnswer::No);
    Press(Qt::Key_F10);
    EXPECT_FALSE(w->isVisible());
}

// Leaving the field strips the punctuation before the search, so 529.982.247-25 finds the client
// stored as 52998224725. A number that is found, or an empty field, must not open the quick
// window, hence the counter.
TEST_F(SaleScreenTest, ClientFoundByTheCleanedNumberIsShownAndKept) {
    AddClient("52998224725", "MARIA DA SILVA");
    int windows = 0;
    SetExibidorModal([&](QDialog&) {
        ++windows;
        return int(QDialog::Rejected);
    });
    Open();
    Type("529.982.247-25");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "52998224725");
    EXPECT_EQ(Label("LbelCliente"), "MARIA DA SILVA ");
    EXPECT_EQ(w->NomeClienteCupom, "MARIA DA SILVA");
    EXPECT_EQ(windows, 0);

    FocusOn("EdtCPFCNPJClie");  // an empty field is an anonymous sale
    // One Backspace empties the field, since entering it leaves no unselected text in it.
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Tab);
    EXPECT_EQ(w->NomeClienteCupom, "");
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SaleScreenTest, UnknownNumberOpensTheQuickWindowWhichHandsItBack) {
    // Plays the operator inside the quick window: checks the number received, without its
    // punctuation, fills in the name and saves. Returning dialog.result() passes on the outcome
    // the click itself produced.
    SetExibidorModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit_cpf")->text(), "11222333000181");
        dialog.findChild<QLineEdit*>("Edit_nome")->setText("PADARIA BOM PAO LTDA");
        dialog.findChild<QPushButton*>("BttnSalvar")->click();
        return dialog.result();
    });
    Open();
    Type("11.222.333/0001-81");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "11222333000181");
    EXPECT_EQ(Find<QGroupBox>("GrpBxProdutos")->title(),
              " INFORME OS PRODUTOS : PADARIA BOM PAO LTDA ");
    EXPECT_EQ(w->NomeClienteCupom, "");  // known for the coupon once the field is left again
    EXPECT_TRUE(dm_->TbClientes.Locate("CNPJ_CPF", "11222333000181"));
    EXPECT_EQ(dm_->TbClientes.FieldByName("NOME").AsString(), "PADARIA BOM PAO LTDA");
}

TEST_F(SaleScreenTest, CancellingTheQuickWindowLeavesTheClientField) {
    SetExibidorModal([&](QDialog& dialog) {
        // A different number is written before cancelling, so the check on the client field would
        // fail if a cancelled window still handed its number back. Nothing may be stored either.
        dialog.findChild<QLineEdit*>("Edit_cpf")->setText("39053344705");
        dialog.findChild<QPushButton*>("BttnCancelar")->click();
        return dialog.result();
    });
    Open();
    Type("12345678909");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "12345678909");
    EXPECT_EQ(Find<QGroupBox>("GrpBxProdutos")->title(), " INFORME OS PRODUTOS ");
    dm_->TbClientes.Open();
    EXPECT_EQ(dm_->TbClientes.RecordCount(), 0);
}

TEST_F(SaleScreenTest, CancelButtonClearsTheScreenKeepsThePriceKindAndStartsInCash) {
    AddProduct("1", "X", "UN", 3);
    AddClient("52998224725", "JOSE");
    Open();
    Type("52998224725");
    Press(Qt::Key_Tab);
    Find<QRadioButton>("RdBttnPrazo")->setChecked(true);
    Find<QComboBox>("CmbBxFormaPgto")->setEditText("03- CARTÃO DÉBITO");
    // The product has no second price, so 0 is proposed under this kind and the item would be
    // refused; 3 is typed to get it into the list.
    Sell("1", "", "3");
    // A code is left typed but not added, so the cancel has a pending item to clear as well as the
    // finished rows.
    FocusOn("EdtCodgItem");
    Type("1");
    Find<QPushButton>("BitBtnCancelar")->click();
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "");
    EXPECT_EQ(Text("EdtCodgItem"), "");
    EXPECT_EQ(Text("EdtUnidade"), "");
    EXPECT_EQ(Text("EdtQtde"), "1,000");
    EXPECT_EQ(Text("EdtVlrUntr"), "0,00");
    // Both labels end up empty, not back at the "- - -" they show when the window opens.
    EXPECT_EQ(Label("LbelCliente"), "");
    EXPECT_EQ(Label("LbelProduto"), "");
    for (const char* list : {"LstBxCodg", "LstBxDesc", "LstBxUnid", "LstBxQtde", "LstBxVlrUntr",
                             "LstBxVlrTotl", "LstBxAliq"})
        EXPECT_TRUE(List(list).isEmpty()) << list;
    for (const char* money : {"EdtTotlGerl", "EdtDesconto", "EdtVlrLiqd", "EdtVlrPago"})
        EXPECT_EQ(Text(money), "0,00") << money;
    EXPECT_EQ(Label("LbelContRegistros"), "sem registros");
    EXPECT_EQ(FocusedName(), "EdtCPFCNPJClie");
    EXPECT_TRUE(Find<QRadioButton>("RdBttnPrazo")->isChecked());
    EXPECT_EQ(Find<QComboBox>("CmbBxFormaPgto")->currentText().toStdString(), "01- DINHEIRO");
}

TEST_F(SaleScreenTest, ScreenHasEveryCaptionAndFitsCommonScreens) {
    Open();
    EXPECT_EQ(Find<QGroupBox>("GrpBxProdutos")->title(), " INFORME OS PRODUTOS ");
    EXPECT_EQ(Find<QGroupBox>("GrpBxFechamento")->title(), " FECHAMENTO ");
    EXPECT_EQ(Label("LbelCliente"), "- - -");
    EXPECT_EQ(Label("LbelProduto"), "- - -");
    EXPECT_EQ(Label("LbelGaveta"), "F6= Abre Gaveta");
    EXPECT_EQ(Label("LbelVersao"), "Cód. 15.10");
    EXPECT_EQ(Find<QPushButton>("BitBtnImprimeCupom")->text(), "&IMPRIMIR");
    EXPECT_EQ(Find<QPushButton>("BitBtnImprimeCupom")->toolTip(),
              "Salva os dados digitados na tela");
    EXPECT_EQ(Find<QPushButton>("BitBtnCancelar")->text(), "&cancelar");
    EXPECT_EQ(Find<QPushButton>("BitBtnCancelar")->toolTip(), "Cancela os dados");
    EXPECT_TRUE(Find<QRadioButton>("RdBttnVista")->isChecked());
    EXPECT_EQ(Find<QRadioButton>("RdBttnVista")->text(), "à vista");
    EXPECT_EQ(Find<QRadioButton>("RdBttnPrazo")->text(), "a prazo");
    EXPECT_FALSE(w->findChild<QCheckBox*>("CkBxExibirMsg")->isChecked());
    EXPECT_EQ(Text("EdtQtde"), "1,000");
    QStringList headers;
    // Captions are looked for by text among all the labels, so neither their order nor their
    // object names matter here.
    for (QLabel* label : w->findChildren<QLabel*>()) headers << label->text();
    for (const char* caption :
         {"CPF ou CNPJ (F2)", "CÓDIGO (F3)", "UNID.", "QTDE.", "VLR. UNIT.", "CÓDIGO", "DESCRIÇÃO",
          "UNIDADE", "QUANTIDADE", "VLR TOTAL", "ECF", "TOTAL GERAL", "DESCONTO", "VLR LIQUIDO",
          "VLR PAGO À VISTA", "FORMA PGTº"})
        EXPECT_TRUE(headers.contains(QString::fromUtf8(caption))) << caption;
    // Every control fits inside the panel, and the panel inside a 1366x768 screen.
    QWidget* panel = Find<QWidget>("PnlCentral");
    EXPECT_LE(panel->width(), 1366);
    EXPECT_LE(panel->height(), 768);
    for (QWidget* child : panel->findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        // Controls may sit inside group boxes, so their position is mapped to the panel before the
        // rectangles are compared. Hidden ones are skipped above because they take no space on the
        // screen.
        QRect inPanel(child->mapTo(panel, QPoint(0, 0)), child->size());
        EXPECT_TRUE(panel->rect().contains(inPanel)) << child->objectName().toStdString();
    }
}

// On a 1024x768 screen every named control lies inside the visible area, and no caption or
// button is narrower than its text.
TEST_F(SaleScreenTest, EveryNamedControlFitsA1024x768Screen) {
    w = std::make_unique<TFrmZorvECF>(contexto_, ui_, *relogioTela_, teclado_, nullptr,
                                      QSize(1024, 768));
    w->show();
    // Any maximized or full-screen state is removed first, so that the 1024x768 geometry set next
    // is the one in force. Processing the events then lets the layout settle before anything is
    // measured.
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(0, 0, 1024, 768);
    QApplication::processEvents();
    const QRect tela(0, 0, 1024, 768);
    int vistos = 0;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Unnamed and hidden widgets are left out, and so are those whose name starts with qt_,
        // which Qt gives to its internal parts.
        if (child->objectName().isEmpty() || !child->isVisible() ||
            child->objectName().startsWith("qt_"))
            continue;
        ++vistos;
        const std::string nome = child->objectName().toStdString();
        QRect naTela(child->mapTo(w.get(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(tela.contains(naTela)) << nome << " " << naTela.x() << "," << naTela.y() << " "
                                           << naTela.width() << "x" << naTela.height();
        auto* rotulo = qobject_cast<QLabel*>(child);
        if (rotulo && rotulo->hasScaledContents()) continue;  // a picture scales to fit
        if (rotulo || qobject_cast<QPushButton*>(child)) {
            // For a label or button the minimum size hint follows from its text, so a smaller
            // width would mean a cut caption.
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << nome;
        }
    }
    // Guards the loop itself: if the names or the visibility were lost, it would skip the controls
    // and pass without checking them.
    EXPECT_GE(vistos, 30);
}

TEST_F(SaleScreenTest, EveryInputIsNamedByItsLabel) {
    Open();
    // Comparing with an empty list, not just its size, makes a failure print the fields that have
    // no label.
    EXPECT_EQ(CamposSemRotulo(*w), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorv::test
