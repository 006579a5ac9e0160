// The sale waiting in the hand-over tables, imported at the first show of the sale screen
// after the database is re-opened on the configured file.
#include <QRadioButton>
#include <filesystem>

#include "core/config_store.h"
#include "frm_zorvecf_fixture.h"

namespace zorv::test {
namespace {

// Stores a waiting sale as one header row in TbECF1 and item rows in TbECF2, then opens the screen
// and checks what the import put into its fields. Rows have to be written before Open(), since
// later ones are not picked up. The tests also look at the state left behind: whether the tables
// are open, how often the hourglass went on and off, and which messages appeared. The last two
// tests point the configuration at another database file before opening.
class PendingSaleTest : public SaleScreenTest {
  protected:
    void AddHeader(const std::string& cpf, const std::string& kind, double total, double discount,
                   double net, double paid) {
        TTable& t = dm_->TbECF1;
        // Opened on demand, because the import may have closed the table since the last row was
        // added.
        if (!t.Active()) t.Open();
        t.Append();
        t.FieldByName("CPF_CNPJ").SetAsString(cpf);
        t.FieldByName("VISTA_PRAZ").SetAsString(kind);
        t.FieldByName("TOTAL_GERA").SetAsFloat(total);
        t.FieldByName("DESCONTO").SetAsFloat(discount);
        t.FieldByName("VALOR_LIQU").SetAsFloat(net);
        t.FieldByName("VALOR_PAGO").SetAsFloat(paid);
        t.Post();
    }
    void AddItem(const std::string& code, const std::string& name, const std::string& unit,
                 double qty, double price, double total, const std::string& aliq) {
        TTable& t = dm_->TbECF2;
        if (!t.Active()) t.Open();
        t.Append();
        t.FieldByName("CODIGO").SetAsString(code);
        t.FieldByName("NOME").SetAsString(name);
        t.FieldByName("UNIDADE").SetAsString(unit);
        t.FieldByName("QUANTIDADE").SetAsFloat(qty);
        t.FieldByName("VALOR_UNIT").SetAsFloat(price);
        t.FieldByName("VALOR_TOT").SetAsFloat(total);
        t.FieldByName("ECF_ALIQ").SetAsString(aliq);
        t.Post();
    }
    // Reopens a table the import closed, so call it after the checks on Active(); it leaves the
    // table open.
    int Rows(TTable& t) {
        if (!t.Active()) t.Open();
        return t.RecordCount();
    }
};

TEST_F(PendingSaleTest, EmptyHeaderLeavesTheScreenEmptyAndBothTablesOpen) {
    AddItem("1", "SOLTO", "UN", 1, 1, 1, "II");  // items without a header are no sale
    Open();
    // The flag is set even when there was nothing to import, so an empty header also counts as the
    // one attempt.
    EXPECT_TRUE(w->ECFTemporarioCarregado);
    EXPECT_TRUE(w->Venda.Itens().empty());
    EXPECT_EQ(Text("EdtTotlGerl"), "0,00");
    EXPECT_TRUE(dm_->TbECF1.Active());
    EXPECT_TRUE(dm_->TbECF2.Active());
    // With no header the import ends before the hourglass and before closing the tables, unlike
    // the full import in the next test.
    EXPECT_EQ(ui_.hourglassOn, 0);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(PendingSaleTest, TermSaleIsShownExactlyAsStored) {
    // 100 less 1 is not 50, and the items add up to 17,41, so any recalculation during the import
    // would show in the fields below.
    AddHeader("52998224725", "P", 100, 1, 50, 60);  // totals that do not add up
    AddItem("789100", "ARROZ", "PC", 2, 3.5, 7, "01");
    // 1,25 x 8,333 is 10,41625, which would round to 10,42; the stored 10,41 has to survive.
    AddItem("789200", "ÓLEO DE SOJA", "UN", 1.25, 8.333, 10.41, "FF");
    AddClient("52998224725", "CLIENTE CADASTRADO");
    Open();
    EXPECT_TRUE(Find<QRadioButton>("RdBttnPrazo")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RdBttnVista")->isChecked());
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "52998224725");
    EXPECT_EQ(List("LstBxCodg"), (QStringList{"789100", "789200"}));
    EXPECT_EQ(List("LstBxDesc"), (QStringList{"ARROZ", "ÓLEO DE SOJA"}));
    EXPECT_EQ(List("LstBxUnid"), (QStringList{"PC", "UN"}));
    // Imported quantities appear without padding, "2" and not the "2,000" that an item sold on the
    // screen gets.
    EXPECT_EQ(List("LstBxQtde"), (QStringList{"2", "1,25"}));
    EXPECT_EQ(List("LstBxVlrUntr"), (QStringList{"3,5", "8,333"}));
    EXPECT_EQ(List("LstBxVlrTotl"), (QStringList{"7", "10,41"}));
    EXPECT_EQ(List("LstBxAliq"), (QStringList{"01", "FF"}));
    EXPECT_EQ(Text("EdtTotlGerl"), "100,00");
    EXPECT_EQ(Text("EdtDesconto"), "1,00");
    EXPECT_EQ(Text("EdtVlrLiqd"), "50,00");
    EXPECT_EQ(Text("EdtVlrPago"), "60,00");
    EXPECT_EQ(Label("LbelContRegistros"), "sem registros");  // as set before the import
    // The client is registered with a name, yet the name stays empty: the import copies the number
    // only.
    EXPECT_EQ(w->NomeClienteCupom, "");                      // no lookup
    EXPECT_EQ(ui_.hourglassOn, 1);
    EXPECT_EQ(ui_.hourglassOff, 1);
    EXPECT_FALSE(dm_->TbECF1.Active());
    EXPECT_FALSE(dm_->TbECF2.Active());
    EXPECT_EQ(Rows(dm_->TbECF1), 1);  // read, never emptied
    EXPECT_EQ(Rows(dm_->TbECF2), 2);

    // An item added afterwards counts from the stored total.
    AddProduct("1", "SAL", "PC", 2, 2.5);
    // The import selected the term kind, so the item sells at 2,50 and not 2,00: 100,00 + 2,50 =
    // 102,50. Summing the items instead would give 19,91. The label now counts the two imported
    // rows as well.
    Sell("1");
    EXPECT_EQ(Text("EdtTotlGerl"), "102,50");
    EXPECT_EQ(Label("LbelContRegistros"), "3 registros");
}

TEST_F(PendingSaleTest, OnlyTheFirstHeaderCountsAndVSelectsCash) {
    AddHeader("39053344705", "V", 10, 0, 10, 10);
    AddHeader("11111111111", "P", 20, 0, 20, 20);
    AddHeader("00000000000", "P", 30, 0, 30, 30);
    Open();
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "39053344705");
    EXPECT_TRUE(Find<QRadioButton>("RdBttnVista")->isChecked());
    // The total is the first header's 10,00, not the 60,00 of all three. A header without items
    // still fills the client and the totals.
    EXPECT_EQ(Text("EdtTotlGerl"), "10,00");
    EXPECT_TRUE(w->Venda.Itens().empty());
}

TEST_F(PendingSaleTest, ImportRunsOncePerRun) {
    // An empty client number does not make the header empty; the sale is still imported.
    AddHeader("", "V", 5, 0, 5, 5);
    AddItem("1", "A", "UN", 1, 5, 5, "II");
    Open();
    EXPECT_EQ(w->Venda.Quantidade(), 1);
    // Added after the import so that a second run would show: the sale would then hold more than
    // one item.
    AddItem("2", "B", "UN", 1, 5, 5, "II");
    w->hide();
    w->show();
    // Called directly as well, so the guard is proven inside the import and not just in the show
    // event.
    w->CarregarECFTemporario_Absolute();
    EXPECT_EQ(w->Venda.Quantidade(), 1);
    EXPECT_EQ(ui_.hourglassOn, 1);
}

TEST_F(PendingSaleTest, DatabaseIsReopenedOnTheConfiguredFileAndSharingMode) {
    std::string other = home_.File("Outra/Loja.abs");
    // Only the folder is created here; the test puts no database file in it, and opening still
    // gives no message.
    std::filesystem::create_directories(home_.File("Outra"));
    GravarConfiguracao(IniFile(), "Config", other, "FonteDados");
    GravarConfiguracao(IniFile(), "Config", "S", "MultiUsuario");
    AddHeader("52998224725", "V", 1, 0, 1, 1);  // in the first file: not imported
    Open();
    EXPECT_EQ(dm_->ABSDatabase1.DatabaseFileName(), other);
    EXPECT_TRUE(dm_->ABSDatabase1.MultiUser());
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.LastMessage();
    // The payment file is written once the database opened; the next test checks that it is
    // missing after a failure.
    EXPECT_TRUE(home_.Exists("FormaPgt.opc"));
}

TEST_F(PendingSaleTest, DatabaseErrorIsReportedAndThePaymentFileSkipped) {
    // A file full of the letter x exists but is no database, so opening it fails.
    home_.Write("Ruim.abs", std::string(4096, 'x'));
    GravarConfiguracao(IniFile(), "Config", home_.File("Ruim.abs"), "FonteDados");
    AddHeader("52998224725", "V", 1, 0, 1, 1);
    Open();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Error);
    EXPECT_FALSE(ui_.messages[0].text.empty());
    EXPECT_EQ(ui_.messages[0].text.find("Operation"), std::string::npos);
    EXPECT_FALSE(home_.Exists("FormaPgt.opc"));
    EXPECT_EQ(Text("EdtCPFCNPJClie"), "");
    // The hourglass must not stay on after the error, or the screen would look busy for good.
    EXPECT_FALSE(ui_.hourglass);
    // The screen still works: the client and product lookups report the failure.
    FocusOn("EdtCodgItem");
    Type("1");
    Press(Qt::Key_Tab);
    // One message from the start plus one from each of the two lookups, all with the same text.
    ASSERT_EQ(ui_.messages.size(), 3u);
    EXPECT_EQ(ui_.messages[1].text, ui_.messages[0].text);
    EXPECT_EQ(ui_.messages[2].text, ui_.messages[0].text);
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace zorv::test
