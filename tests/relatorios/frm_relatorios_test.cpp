// The "Relatórios" window offscreen over the week of known sales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <optional>

#include "core/clock.h"
#include "dados/data_fixture.h"
#include "relatorios/semana_vendas.h"
#include "venda/teclas_venda.h"
#include "ui/acessibilidade.h"
#include "ui/frm_relatorios.h"

namespace zorv::test {
namespace {

class FrmRelatoriosTest : public DataTest {
  protected:
    void SetUp() override {
        dm_ = NewDM1();
        dm_->AbrirProdutosEClientes();
        GravarSemana(dm_->ABSDatabase1.Motor());
        servico_ = std::make_unique<TServicoRelatorios>(dm_->ABSDatabase1);
        TAcoesRelatorios acoes;
        acoes.ReimprimirOrcamento = [this](long long id) { reimpressos_.push_back(id); };
        janela_ = std::make_unique<TFrmRelatorios>(*servico_, acoes, ui_, relogio_);
        janela_->show();
        Esperar();
    }

    // Lets the report of the last period asked for arrive from its worker.
    void Esperar() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !janela_->Calculando(); }, 30000));
    }

    template <class T>
    T* Controle(const char* nome) {
        T* controle = janela_->findChild<T*>(nome);
        EXPECT_NE(controle, nullptr) << nome;
        return controle;
    }
    QString Texto(const char* rotulo) { return Controle<QLabel>(rotulo)->text(); }
    void Periodo(const char* de, const char* ate) {
        Controle<QComboBox>("CmbBxPeriodo")->setCurrentIndex(4);  // "Entre as datas"
        Controle<QLineEdit>("EdtDataInicial")->setText(de);
        Controle<QLineEdit>("EdtDataFinal")->setText(ate);
        QTest::mouseClick(Controle<QPushButton>("BttnAtualizar"), Qt::LeftButton);
        Esperar();
    }
    void Selecionar(int venda) {
        auto* lista = Controle<QTableWidget>("TbVendasLista");
        for (int i = 0; i < lista->rowCount(); ++i)
            if (lista->item(i, 0)->text() == QString::number(venda)) lista->selectRow(i);
    }

    FixedClock relogio_{EncodeDateTime({2026, 12, 10, 15, 0})};  // a Thursday
    std::unique_ptr<TDM1> dm_;
    std::unique_ptr<TServicoRelatorios> servico_;
    std::vector<long long> reimpressos_;
    std::unique_ptr<TFrmRelatorios> janela_;
};

TEST_F(FrmRelatoriosTest, OpensOnTodayAndProposesThePeriods) {
    EXPECT_EQ(Controle<QLineEdit>("EdtDataInicial")->text(), "10/12/2026");
    EXPECT_EQ(Texto("LbelVendas"), "1");
    EXPECT_EQ(Texto("LbelTotalLiquido"), "R$ 40,90");
    Controle<QComboBox>("CmbBxPeriodo")->setCurrentIndex(2);  // "Esta semana"
    Esperar();
    EXPECT_EQ(Controle<QLineEdit>("EdtDataInicial")->text(), "07/12/2026");
    EXPECT_EQ(Controle<QLineEdit>("EdtDataFinal")->text(), "10/12/2026");
    EXPECT_EQ(Texto("LbelVendas"), "5");
    EXPECT_TRUE(CamposSemRotulo(*janela_).empty());
}

TEST_F(FrmRelatoriosTest, EscapeLeavesTheWindow) {
    janela_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    QTest::keyClick(Controle<QLineEdit>("EdtDataInicial"), Qt::Key_Escape);
    EXPECT_FALSE(janela_->isVisible());
}

TEST_F(FrmRelatoriosTest, ShowsTheTotalsAndTheFourCharts) {
    Periodo("07/12/2026", "13/12/2026");
    EXPECT_EQ(Texto("LbelVendas"), "7");
    EXPECT_EQ(Texto("LbelItens"), "11");
    EXPECT_EQ(Texto("LbelTotalBruto"), "R$ 191,00");
    EXPECT_EQ(Texto("LbelDescontos"), "R$ 2,60");
    EXPECT_EQ(Texto("LbelTotalLiquido"), "R$ 188,40");
    EXPECT_EQ(Texto("LbelTicketMedio"), "R$ 26,91");
    EXPECT_EQ(Texto("LbelCanceladas"), "1 (R$ 31,80)");

    auto serie = [&](const char* nome) {
        QChart* grafico = Controle<QChartView>(nome)->chart();
        EXPECT_EQ(grafico->series().size(), 1) << nome;
        return grafico->series().value(0);
    };
    auto* horas = qobject_cast<QBarSeries*>(serie("GrfPorHora"));
    ASSERT_TRUE(horas);
    EXPECT_EQ(horas->barSets().at(0)->count(), 3);
    EXPECT_DOUBLE_EQ(horas->barSets().at(0)->at(0), 93.50);
    auto* dias = qobject_cast<QLineSeries*>(serie("GrfPorDia"));
    ASSERT_TRUE(dias);
    EXPECT_EQ(dias->count(), 7);
    auto* produtos = qobject_cast<QHorizontalBarSeries*>(serie("GrfProdutos"));
    ASSERT_TRUE(produtos);
    EXPECT_EQ(produtos->barSets().at(0)->count(), 4);
    auto* formas = qobject_cast<QPieSeries*>(serie("GrfFormasPagamento"));
    ASSERT_TRUE(formas);
    EXPECT_EQ(formas->count(), 4);
    EXPECT_DOUBLE_EQ(formas->sum(), 188.40);
}

TEST_F(FrmRelatoriosTest, SalesListShowsItemsAndReprintsOnlyAReceipt) {
    Periodo("07/12/2026", "13/12/2026");
    auto* lista = Controle<QTableWidget>("TbVendasLista");
    // The cancelled one is listed with its state, the old one by its moment.
    ASSERT_EQ(lista->rowCount(), 8);
    EXPECT_EQ(lista->item(6, 0)->text(), "");
    EXPECT_EQ(lista->item(6, 1)->text(), "11/12/2026 15:00:00");
    EXPECT_EQ(lista->item(6, 2)->text(), "CARLOS");
    EXPECT_EQ(lista->item(6, 9)->text(), "16,90");
    lista->selectRow(6);
    ASSERT_EQ(Controle<QTableWidget>("TbItensVenda")->rowCount(), 2);

    Selecionar(3);
    auto* itens = Controle<QTableWidget>("TbItensVenda");
    ASSERT_EQ(itens->rowCount(), 2);
    EXPECT_EQ(itens->item(0, 1)->text(), QString::fromUtf8("AÇÚCAR 1KG"));
    EXPECT_EQ(itens->item(0, 3)->text(), "3,000");
    EXPECT_EQ(itens->item(0, 5)->text(), "12,60");

    QTest::mouseClick(Controle<QPushButton>("BttnReimprimir"), Qt::LeftButton);
    EXPECT_EQ(ui_.LastMessage(), "Só um ORÇAMENTO pode ser impresso novamente por aqui.");
    EXPECT_TRUE(reimpressos_.empty());
    Selecionar(4);
    QTest::mouseClick(Controle<QPushButton>("BttnReimprimir"), Qt::LeftButton);
    EXPECT_EQ(reimpressos_, std::vector<long long>{4});
}

TEST_F(FrmRelatoriosTest, ExportsTheCsvWhereTheOwnerSays) {
    Periodo("07/12/2026", "13/12/2026");
    std::string arquivo = home_.File("exportados/semana.csv");
    ui_.inputs.push_back(arquivo);
    QTest::mouseClick(Controle<QPushButton>("BttnExportarCSV"), Qt::LeftButton);
    ASSERT_EQ(ui_.inputBoxes.size(), 1u);
    EXPECT_EQ(ui_.inputBoxes[0].proposed,
              home_.File("Relatorios/Vendas_07-12-2026_a_13-12-2026.csv"));
    EXPECT_EQ(ui_.LastMessage(), "Relatório gravado em " + arquivo);
    std::string texto = ReadFile(arquivo);
    EXPECT_EQ(texto.rfind("\xEF\xBB\xBFRelatório de vendas;07/12/2026;13/12/2026\r\n", 0), 0u);
    EXPECT_NE(texto.find("Total líquido;188,40\r\n"), std::string::npos);

    ui_.inputs.push_back(std::nullopt);  // cancelled: nothing written, nothing said
    size_t mensagens = ui_.messages.size();
    QTest::mouseClick(Controle<QPushButton>("BttnExportarCSV"), Qt::LeftButton);
    EXPECT_EQ(ui_.messages.size(), mensagens);
}

// The report is computed off the window's thread: the window says so and keeps the figures
// it shows until the new ones come; a newer period asked for meanwhile is the one shown.
TEST_F(FrmRelatoriosTest, ComputesOffTheWindowAndShowsTheLastPeriodAskedFor) {
    Controle<QComboBox>("CmbBxPeriodo")->setCurrentIndex(4);  // "Entre as datas"
    Controle<QLineEdit>("EdtDataInicial")->setText("07/12/2026");
    Controle<QLineEdit>("EdtDataFinal")->setText("13/12/2026");
    QTest::mouseClick(Controle<QPushButton>("BttnAtualizar"), Qt::LeftButton);
    EXPECT_TRUE(janela_->Calculando());
    EXPECT_EQ(Texto("LbelSituacao"),
              QString::fromUtf8("Calculando o relatório de 07/12/2026 a 13/12/2026…"));
    EXPECT_EQ(Texto("LbelVendas"), "1");  // today's, until the week's arrive
    Controle<QLineEdit>("EdtDataInicial")->setText("08/12/2026");
    Controle<QLineEdit>("EdtDataFinal")->setText("08/12/2026");
    QTest::mouseClick(Controle<QPushButton>("BttnAtualizar"), Qt::LeftButton);
    Esperar();
    EXPECT_EQ(Texto("LbelVendas"), "2");
    EXPECT_EQ(Texto("LbelTotalLiquido"), "R$ 52,00");
    EXPECT_EQ(janela_->Relatorio().Periodo.Texto(), "08/12/2026");
    EXPECT_EQ(Texto("LbelSituacao"), "");
}

TEST_F(FrmRelatoriosTest, ABadDateIsRefusedAndTheFiguresStay) {
    Periodo("07/12/2026", "13/12/2026");
    Periodo("32/12/2026", "13/12/2026");
    EXPECT_EQ(ui_.LastMessage(), "Data inicial inválida: \"32/12/2026\" (use DD/MM/AAAA).");
    EXPECT_EQ(Texto("LbelVendas"), "7");
}

// The check of the day covers the printer's open day and the day of its last Z: each with
// its figures in the text and in the exports.
TEST_F(FrmRelatoriosTest, ChecksTheOpenDayAndTheDayOfTheLastZ) {
    auto z = [](int dia, double bruta) {
        TDadosZDia d;
        d.Dia = EncodeDate(2026, 12, dia);
        d.VendaBruta = bruta;
        d.TotalCancelamentos = 0;
        return d;
    };
    const struct {
        const char* caso;
        std::optional<TDadosZDia> ultimaZ;
        std::vector<std::string> dias;
    } casos[] = {
        {"uma Z anterior", z(8, 37.60), {"10/12/2026", "08/12/2026"}},
        {"a Z do próprio dia", z(10, 40.90), {"10/12/2026"}},
        {"nenhuma Z", TDadosZDia{}, {"10/12/2026"}},
        {"sem leitura da Z", std::nullopt, {"10/12/2026"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TAcoesRelatorios acoes;
        acoes.DadosImpressora = [&] { return z(10, 40.90); };
        if (c.ultimaZ) acoes.DadosUltimaReducaoZ = [&] { return *c.ultimaZ; };
        TFrmRelatorios janela(*servico_, std::move(acoes), ui_, relogio_);
        janela.BttnConferirClick();
        const QString texto = janela.findChild<QPlainTextEdit*>("MemConferencia")->toPlainText();
        for (const std::string& dia : c.dias)
            EXPECT_NE(texto.indexOf(QString::fromStdString("Dia " + dia)), -1) << dia;
        EXPECT_EQ(texto.count("O dia confere com a impressora."), static_cast<int>(c.dias.size()));
        EXPECT_EQ(texto.count("Dia "), static_cast<int>(c.dias.size()));
    }
}

// Whether `janela` is the application's active window once the window system's events are
// in (they come asynchronously, from the window manager where there is one).
bool JanelaAtiva(QWidget* janela) {
    return QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 5000);
}

// The printer's wait window belongs to the sale screen and its closing brings that screen
// to the front: once the printer answered, the check of the day puts this window back there.
// Offscreen a parent counts as active with its child; under a window manager (xcb on Xvfb
// with openbox) the sale screen really takes the front, and this test tells the difference.
TEST_F(FrmRelatoriosTest, StaysInFrontAfterAskingThePrinter) {
    QWidget telaVenda;
    telaVenda.setObjectName("TelaVenda");
    telaVenda.show();
    TAcoesRelatorios acoes;
    acoes.DadosImpressora = [&] {
        telaVenda.activateWindow();  // as the wait window's closing does
        EXPECT_TRUE(JanelaAtiva(&telaVenda));
        TDadosZDia z;
        z.Dia = EncodeDate(2026, 12, 10);
        z.VendaBruta = 40.90;
        z.TotalCancelamentos = 0;
        return z;
    };
    auto* janela = new TFrmRelatorios(*servico_, std::move(acoes), ui_, relogio_, &telaVenda);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(JanelaAtiva(janela));

    janela->BttnConferirClick();
    EXPECT_TRUE(JanelaAtiva(janela));
    EXPECT_NE(janela->findChild<QPlainTextEdit*>()->toPlainText().indexOf("confere"), -1);
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

TEST(TeclaF9, OpensTheReportsFromAnyControlOfTheSaleScreen) {
    for (ControleVenda c : {ControleVenda::CPFCNPJ, ControleVenda::Codigo, ControleVenda::Lista,
                            ControleVenda::BotaoImprimir, ControleVenda::Janela})
        EXPECT_EQ(AcoesDaTecla(TeclaVenda::F9, c),
                  std::vector<AcaoTecla>{AcaoTecla::AbrirRelatorios});
}

}  // namespace
}  // namespace zorv::test
