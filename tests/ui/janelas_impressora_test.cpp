// The settings window's printer windows against the emulator on a pseudo-terminal: the
// aliquot listing and the last Z-reduction report, which keeps its text when the printer
// stops answering.
#include <gtest/gtest.h>
#include <QPlainTextEdit>

#include <memory>

#include "fiscal/bematech/driver_fixture.h"
#include "fiscal/bematech/emulator_run.h"
#include "fiscal/ecf.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"
#include "ui/bema_cons_aliq.h"
#include "ui/frm_ultm_red_z.h"

namespace zorv::test {
namespace {

class JanelasImpressora : public ::testing::Test {
  protected:
    // The body runs after all members are built, so the emulator's port exists before the
    // component is prepared and activated.
    JanelasImpressora() {
        ui.mainWindow = false;
        PreparaECF(ecf, run->Porta());
        ecf.SetTimeOut(2);
        ecf.Ativar();
    }
    // The window must have a QPlainTextEdit named "Memo".
    QString Texto(QWidget& janela) {
        return janela.findChild<QPlainTextEdit*>("Memo")->toPlainText();
    }

    // Declaration order matters: `ecf` is built after the services and the emulator and destroyed
    // before them. The emulator sits behind a pointer so that a test can end it early.
    ScriptedUIServices ui;
    std::unique_ptr<EmulatorRun> run = std::make_unique<EmulatorRun>("mp4000");
    TFiscECF ecf{ui, TestClock(), TestMonotonicClock()};
};

TEST_F(JanelasImpressora, AliquotListingShowsThePrintersAliquots) {
    TBema_ConsAliq janela(ecf, ui);
    janela.Atualizar();
    const QStringList linhas = Texto(janela).split('\n');
    // Splitting even an empty text gives one element; two make the first and last checks look at
    // different lines.
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "Aliquota: 01 Indice: 01 -> 18 Tipo: T");
    // This also rules out a trailing line break, which would leave an empty last element.
    EXPECT_EQ(linhas.back(), QString(33, '-'));
    EXPECT_EQ(janela.windowTitle(), "Consulta de Alíquotas");
}

TEST_F(JanelasImpressora, LastZReportShowsTheCountersAndKeepsItsTextOnFailure) {
    {
        TFrmUltmRedZ antes(ecf, ui);
        antes.BttnExecutarClick();  // no Z yet
        EXPECT_EQ(Texto(antes), "Nenhuma Redução Z emitida");
    }
    auto& bematech = Bematech(ecf);
    bematech.AbreCupom();
    // Two at 1.50 give the 3,00 expected as gross sale below; the coupon is paid in full and
    // closed before the reduction.
    bematech.VendeItem("789001", "ARROZ", "01", 2, 1.5, 0, "UN", "%", "D");
    bematech.SubtotalizaCupom(0);
    bematech.EfetuaPagamento("01", 3);
    bematech.FechaCupom("");
    ecf.ReducaoZ();

    TFrmUltmRedZ janela(ecf, ui);
    EXPECT_EQ(janela.windowTitle(), "Zorv:    Dados da Última Redução Z");
    EXPECT_TRUE(Texto(janela).isEmpty());
    janela.BttnExecutarClick();
    const QString relatorio = Texto(janela);
    // The line breaks on both sides pin the whole line, so a counter of 10 would not pass as 1.
    EXPECT_TRUE(relatorio.contains("\nCRZ  : 1\n")) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains("\nCCF  : 1\n"));
    EXPECT_TRUE(relatorio.contains("\nVendaBruta        : 3,00\n"));
    EXPECT_TRUE(relatorio.contains("********  Retorno sem tratamento INICIO  ********\n["));

    run.reset();  // the printer goes away
    janela.BttnExecutarClick();
    // The same window is asked again, so an emptied or half-written memo would show up here.
    EXPECT_EQ(Texto(janela), relatorio);
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Error);
}

}  // namespace
}  // namespace zorv::test
