// A sale is never lost, doubled or left half-printed: the sale screen against the emulator
// with the settings a new shop starts with, an operator who presses Enter again while the
// coupon prints, a printer out of paper or switched off, and the checks made before a coupon
// opens, and the sales a killed program left printing. After each, no coupon is left open on
// the printer and the sale is either printed exactly once or still on the screen, its record
// settled from the printer.
#include <QApplication>
#include <QTest>

#include "dados/registro_venda.h"
#include "ui/exibir_modal.h"
#include "ui/frm_config.h"
#include "venda_ecf_fixture.h"

namespace zorv::test {
namespace {

class VendaECFFalhas : public VendaECFEmulador {
  protected:
    int CuponsNoPapel() {
        const std::string papel = Papel();
        int n = 0;
        for (size_t pos = 0; (pos = papel.find("VOLTE SEMPRE", pos)) != std::string::npos; ++pos)
            ++n;
        return n;
    }
};

// "CupomVinculado" = "S" asks for a linked voucher only where the payment form allows one:
// cash does not, and the sale prints.
TEST_F(VendaECFFalhas, VendaEmDinheiroComAsConfiguracoesDeUmaLojaNova) {
    Config("CupomVinculado", "S");  // the default, written out
    AddProduct("1", "FEIJAO CARIOCA 1KG", "PC", 8.49, 0, "03");
    OpenWithPrinter();
    Sell("1");
    ClickPrint();
    EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Confirma a impressão?"});
    EXPECT_EQ(chamadas[3], "EfetuaPagamento|01|8.49|DINHEIRO|false");
    EXPECT_EQ(RowsVD(), 1);
    EXPECT_EQ(CuponsNoPapel(), 1);
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// Enter, a click on "&IMPRIMIR", F8 and F10 pressed while the coupon prints start nothing.
TEST_F(VendaECFFalhas, TeclasDuranteAImpressaoNaoComecamNada) {
    VendaDeDoisItens();
    emulador_->faults().SetSlowMs(50);
    auto* imprimir = Find<QPushButton>("BitBtnImprimeCupom");
    int tentativas = 0;
    fisc_.OnDepoisVendeItem = [&](auto&&...) {
        ++tentativas;
        QTest::keyClick(imprimir, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        imprimir->click();
        QApplication::processEvents();
    };
    ClickPrint();

    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Confirma a impressão?"});
    EXPECT_EQ(std::count(chamadas.begin(), chamadas.end(), "CancelaCupom"), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(CuponsNoPapel(), 1);
    EXPECT_EQ(RowsVD(), 2);
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// Paper out after the first item: the printer's own words reach the operator, the coupon is
// not left open once paper is back, and the sale prints once; the try stays "cancelado".
TEST_F(VendaECFFalhas, FimDePapelNoMeioDoCupom) {
    VendaDeDoisItens();
    AposPrimeiroItem([this] { emulador_->faults().Apply("paper out"); });
    ClickPrint();
    std::string mensagens;
    for (const std::string& texto : ui_.MessageTexts()) mensagens += texto + "\n";
    EXPECT_NE(mensagens.find("PAPEL"), std::string::npos) << mensagens;
    EXPECT_EQ(List("LstBxCodg").size(), 2);

    emulador_->faults().Apply("paper ok");
    ui_.messages.clear();
    ui_.answers = {MsgAnswer::Yes, MsgAnswer::Yes};  // print; cancel what was left open
    ClickPrint();
    EXPECT_EQ(SituacoesVC(), (std::vector<std::string>{"cancelado", "impresso"}));
    EXPECT_EQ(RowsVD(), 4);
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    EXPECT_EQ(CuponsNoPapel(), 1);
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// The printer switched off and on again is found again by the next sale.
TEST_F(VendaECFFalhas, ImpressoraReligadaEEncontradaDeNovo) {
    AddProduct("1", "FEIJAO CARIOCA 1KG", "PC", 8.49, 0, "03");
    OpenWithPrinter();
    emulador_.reset();  // switched off
    Sell("1");
    ClickPrint();
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
    EXPECT_EQ(RowsVD(), 0);
    EXPECT_EQ(List("LstBxCodg").size(), 1);

    emulador_ = std::make_unique<emulator::EmulatorThread>(options_, relogio_);
    ui_.messages.clear();
    ClickPrint();
    EXPECT_EQ(ui_.MessageTexts(), std::vector<std::string>{"Confirma a impressão?"});
    EXPECT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA CONECTADA");
    EXPECT_EQ(RowsVD(), 1);
    EXPECT_EQ(CuponsNoPapel(), 1);
}

// The screen's totals follow the printer, which cuts after the cents: 1,250 kg at 6,98 is
// 8,72 on the screen, on the coupon and in the change.
TEST_F(VendaECFFalhas, TotalDoItemIgualAoDaImpressora) {
    AddProduct("1", "QUEIJO MUSSARELA KG", "KG", 6.98, 0, "01");
    OpenWithPrinter();
    Sell("1", "1,250");
    EXPECT_EQ(List("LstBxVlrTotl"), QStringList{"8,72"});
    EXPECT_EQ(Text("EdtTotlGerl"), "8,72");
    FocusOn("EdtCodgItem");
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusedName(), "EdtVlrPago");
    Type("10");
    Press(Qt::Key_Return);
    EXPECT_EQ(Label("LbelTroco"), "1,28");
    FocusOn("BitBtnImprimeCupom");
    ui_.answers.push_back(MsgAnswer::Yes);
    Press(Qt::Key_Return);
    const std::string papel = Papel();
    EXPECT_NE(papel.find("8,72"), std::string::npos) << papel;
    EXPECT_NE(papel.find("1,28"), std::string::npos) << papel;
    EXPECT_EQ(papel.find("8,73"), std::string::npos) << papel;

    // The change stays while the cashier counts it, until the next sale's first item.
    EXPECT_EQ(Label("LbelTroco"), "1,28");
    EXPECT_TRUE(List("LstBxCodg").isEmpty());
    Sell("1");
    EXPECT_EQ(Label("LbelTroco"), "0,00");
}

// After the day's Z the printer takes no coupon until tomorrow: the operator is told so in
// plain words, the status says it, and the sale stays on the screen.
TEST_F(VendaECFFalhas, AposAReducaoZDoDiaAVendaFiscalFicaParaAmanha) {
    AddProduct("1", "PAO FRANCES KG", "KG", 14.9, 0, "01");
    OpenWithPrinter();
    fisc_.ReducaoZ(TDateTime());
    Sell("1");
    ClickPrint();
    EXPECT_EQ(ui_.MessageTexts(),
              (std::vector<std::string>{"Confirma a impressão?", kMsgReducaoZEmitida}));
    EXPECT_EQ(Label("LbelConexaoImpressora").toStdString(), kImpressoraBloqueadaRZ);
    EXPECT_EQ(List("LstBxCodg"), QStringList{"1"});
    EXPECT_EQ(RowsVD(), 0);
}

// The Z issued from the settings window shows in the status as soon as that window closes.
TEST_F(VendaECFFalhas, AReducaoZFeitaNasConfiguracoesApareceNaSituacao) {
    TMainSettings settings;
    TFrmConfig config(settings, ui_);
    contexto_.Config = &config;
    OpenWithPrinter();
    ASSERT_EQ(Label("LbelConexaoImpressora"), "IMPRESSORA CONECTADA");
    SetExibidorModal([&](QDialog&) {
        fisc_.ReducaoZ(TDateTime());
        return QDialog::Accepted;
    });
    Press(Qt::Key_F4);
    EXPECT_EQ(Label("LbelConexaoImpressora").toStdString(), kImpressoraBloqueadaRZ);
    contexto_.Config = nullptr;
}

// No item, or an amount paid below the net total: refused before the printer opens a coupon.
TEST_F(VendaECFFalhas, VendaSemItensOuPagaAMenosNaoAbreCupom) {
    AddProduct("1", "FEIJAO CARIOCA 1KG", "PC", 8.49, 0, "03");
    OpenWithPrinter();
    FocusOn("BitBtnImprimeCupom");
    Press(Qt::Key_Return);
    EXPECT_EQ(ui_.LastMessage(), kMsgNenhumItem);

    Sell("1");
    FocusOn("EdtCodgItem");
    Press(Qt::Key_Return);
    ASSERT_EQ(FocusedName(), "EdtVlrPago");
    Type("5");
    Press(Qt::Key_Return);
    FocusOn("BitBtnImprimeCupom");
    Press(Qt::Key_Return);
    EXPECT_EQ(ui_.LastMessage(), kMsgValorPagoMenor);
    EXPECT_EQ(FocusedName(), "EdtVlrPago");

    EXPECT_TRUE(chamadas.empty());
    EXPECT_EQ(CuponsNoPapel(), 0);
    EXPECT_EQ(RowsVD(), 0);
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// An item the printer would refuse (an aliquot it does not have) stops the sale before the
// coupon opens: nothing to cancel, no rows, the sale on the screen.
TEST_F(VendaECFFalhas, ItemQueAImpressoraRecusariaNaoAbreCupom) {
    AddProduct("1", "FEIJAO CARIOCA 1KG", "PC", 8.49, 0, "03");
    AddProduct("2", "VINHO TINTO 750ML", "UN", 39.9, 0, "09");
    OpenWithPrinter();
    Sell("1");
    Sell("2");
    ClickPrint();
    ASSERT_EQ(ui_.messages.size(), 2u) << ui_.LastMessage();
    EXPECT_NE(ui_.LastMessage().find("T09"), std::string::npos) << ui_.LastMessage();
    EXPECT_TRUE(chamadas.empty());
    EXPECT_EQ(CuponsNoPapel(), 0);
    EXPECT_EQ(RowsVD(), 0);
    EXPECT_EQ(List("LstBxCodg").size(), 2);
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// A coupon left open when the program last went down is offered for cancelling at start.
TEST_F(VendaECFFalhas, CupomAbertoNaPartidaECancelado) {
    {
        TFiscECF& f = fisc_;
        f.SetModelo(ecfBematech);
        f.SetPorta("COM1");
        f.Ativar();
        f.AbreCupom("", "", "", false);
        f.Desativar();
    }
    ui_.answers.push_back(MsgAnswer::Yes);
    OpenWithPrinter();
    EXPECT_EQ(ui_.MessageTexts(),
              (std::vector<std::string>{kMsgCupomAbertoAntes, kMsgCupomAbertoCancelado}));
    EXPECT_EQ(fisc_.Estado(), estLivre);
}

// Two sales a killed program left printing are settled at start, from the printer: the one
// whose coupon the printer issued is stored as printed, the one whose coupon never opened
// goes; the operator is told which.
TEST_F(VendaECFFalhas, VendasDeixadasImprimindoResolvidasNaPartida) {
    std::string serie;
    {
        TFiscECF& f = fisc_;
        f.SetModelo(ecfBematech);
        f.SetPorta("COM1");
        f.Ativar();
        serie = f.NumSerie();
        f.AbreCupom("", "", "", false);
        f.VendeItem("1", "FEIJAO CARIOCA 1KG", "II", 1, 8.49, 0, "PC", "%", "D");
        f.SubtotalizaCupom(0, "");
        f.EfetuaPagamento("01", 8.49, "", false, 0);
        f.FechaCupom("VOLTE SEMPRE", 0);
        f.Desativar();
    }
    for (int coo : {1, 2}) {
        TVendaRegistro venda;
        venda.Usuario = "OPERADOR";
        venda.TotalLiqu = coo == 1 ? 8.49 : 7.49;
        venda.COO = coo;
        venda.CCF = coo;
        venda.NumSerie = serie;
        GravarVendaImprimindo(*dm_, venda, {{"1", "FEIJAO", "PC", "1,000", "8,49", "8,49"}});
    }
    OpenWithPrinter();
    EXPECT_EQ(ui_.MessageTexts(),
              (std::vector<std::string>{
                  "A venda de R$ 8,49 (COO 000001) foi emitida pela impressora e está gravada "
                  "como impressa.",
                  "A venda de R$ 7,49 não chegou a ser impressa (a impressora não abriu o COO "
                  "000002) e foi retirada das vendas gravadas."}));
    EXPECT_EQ(SituacoesVC(), std::vector<std::string>{"impresso"});
    EXPECT_EQ(RowsVD(), 1);
}

// F8 on the printer: the question names the coupon, "Sim" cancels it and its sale's record
// becomes "cancelado", its rows kept.
TEST_F(VendaECFFalhas, F8CancelaOCupomEMarcaAVenda) {
    VendaDeDoisItens();
    ClickPrint();
    ASSERT_EQ(SituacoesVC(), std::vector<std::string>{"impresso"});
    ui_.messages.clear();
    ui_.answers = {MsgAnswer::Yes};
    FocusOn("EdtCPFCNPJClie");
    Press(Qt::Key_F8);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_NE(ui_.messages[0].text.find("COO 000001"), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(SituacoesVC(), std::vector<std::string>{"cancelado"});
    EXPECT_EQ(RowsVD(), 2);
}

}  // namespace
}  // namespace zorv::test
