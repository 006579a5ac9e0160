/*
 * Checks the main window from creation through first show to close, by running a real TFrmZorvECF
 * against a scratch home folder, fixed clocks and scripted user answers. Creation reads the
 * settings and asks for the operator's name; the first show sets up printer, title, tables,
 * pending sale and payment forms; the close releases the printer, saves the settings and offers a
 * backup. Tests queue the name replies before creating the window and put hooks for printer and
 * services in place before the step that calls them. Results are read from the recorded messages,
 * the files left in the folder and the window's child widgets, found by object name.
 */
#include "ui/frm_zorvecf.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "core/clock.h"
#include "core/config_store.h"
#include "core/monotonic_clock.h"
#include "support/impressora_venda_minima.h"
#include "support/ini_keys.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"
#include "ui/frm_backup.h"
#include "ui/regras_janela_principal.h"
#include "ui/servicos_tela_venda.h"

namespace zorv {
namespace {

// Compared as a whole string with the recorded messages, so a change of wording in the window has
// to be made here too.
constexpr char kBackupQuestion[] = "Deseja fazer a cópia de segurança automática agora?";

std::vector<std::string> ConfigKeysInFile(const std::string& content) {
    return test::KeysOfSection(content, "Config");
}

// The printer's steps of the first show and of the close, as each test wants them.
struct ImpressoraTeste : test::ImpressoraVendaMinima {
    // Calling an empty std::function throws std::bad_function_call, hence the check in each
    // override; a test that sets no hook gets a printer that does nothing.
    std::function<void()> conectar, desativar;
    void ConectarECF() override {
        if (conectar) conectar();
    }
    void DesativarECF() override {
        if (desativar) desativar();
    }
};

// The program's services as each test wants them; one left unset does nothing.
struct ServicosTeste : TServicosTelaVenda {
    std::function<void()> abrirTabelas;
    std::function<void(const std::string&)> copiaSeguranca;
    void AbrirTabelas() override {
        if (abrirTabelas) abrirTabelas();
    }
    void CopiaSeguranca(const std::string& path) override {
        if (copiaSeguranca) copiaSeguranca(path);
    }
    void AbrirRelatorios() override {}
    std::string SituacaoServidor() override { return ""; }
    void EnviarVendasAguardando() override {}
};

class MainWindowTest : public ::testing::Test {
  protected:
    // The clock is registered by address. The destructor body runs before the members are
    // destroyed, so the global pointer is cleared while the clock still exists.
    MainWindowTest() { test::SetClock(&clock); }
    ~MainWindowTest() override { test::SetClock(nullptr); }

    // The window is built on the fixture's own context, UI and clocks. A test keeps it in a local
    // variable, so it is gone before those members are.
    std::unique_ptr<TFrmZorvECF> Create() {
        return std::make_unique<TFrmZorvECF>(contexto, ui, clock, relogioMonotonico);
    }
    // The window with the test's printer and services.
    std::unique_ptr<TFrmZorvECF> CreateWired() {
        // This changes the shared context, so windows created later in the same test get the
        // printer and services too, even through Create().
        contexto.Impressora = &impressora;
        contexto.Servicos = &servicos;
        return Create();
    }

    // The third argument is what comes back for a missing key. "<ausente>" lets a test tell a key
    // that was never written from one stored with an empty value.
    std::string Ini(const std::string& key) {
        return LerConfiguracao("ZorvECF.ini", "Config", "<ausente>", key);
    }
    QString Text(TFrmZorvECF& w, const char* label) { return w.findChild<QLabel*>(label)->text(); }
    QComboBox* FormasPgto(TFrmZorvECF& w) { return w.findChild<QComboBox*>("CmbBxFormaPgto"); }
    QStringList Items(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    int Count(const std::string& text) {
        int n = 0;
        for (const auto& m : ui.messages) n += m.text == text;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the scratch folder exists
    // before everything else here and outlasts it.
    test::ScratchHome home;
    test::ScriptedUIServices ui;
    TContextoVenda contexto;  // no data module, no other window
    FixedClock clock{EncodeDateTime({2026, 12, 14, 15, 48, 34, 0})};
    ManualMonotonicClock relogioMonotonico;
    ImpressoraTeste impressora;
    ServicosTeste servicos;
};

// The choices offered when no payment file replaces them. Order counts, since the tests compare
// the whole list.
const QStringList kBuiltIn = {"01- DINHEIRO",   "02- CARTÃO CRÉDITO", "03- CARTÃO DÉBITO",
                              "04- BOLETO",     "05- CHEQUE",         "06- PROMISSÓRIA",
                              "07- VALE/TICKET"};

TEST_F(MainWindowTest, FirstStartWithoutIniProposesEmptyNameAndWritesEveryKeyAtClose) {
    auto w = Create();
    ASSERT_EQ(ui.inputBoxes.size(), 1u);
    EXPECT_EQ(ui.inputBoxes[0].caption, "Confirme seu nome");
    EXPECT_EQ(ui.inputBoxes[0].prompt, "Entre com o nome do usuário:");
    EXPECT_EQ(ui.inputBoxes[0].proposed, "");
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));  // creation only reads

    w->show();
    EXPECT_TRUE(home.Exists("FormaPgt.opc"));
    w->close();

    // Comparing the vectors checks the order of the keys as well as their presence, so a new
    // setting must be saved at the place kConfigSaveOrder gives it.
    std::vector<std::string> expected(kConfigSaveOrder.begin(), kConfigSaveOrder.end());
    EXPECT_EQ(ConfigKeysInFile(home.Read("ZorvECF.ini")), expected);
    EXPECT_EQ(Ini("Pesquisa"), "<ausente>");
    EXPECT_EQ(Ini("UtilizaImpressoraFiscal"), "S");
    EXPECT_EQ(Ini("ImprFiscal"), "Bematech");
}

TEST_F(MainWindowTest, ConfirmedNameBecomesTheOperatorAndIsSaved) {
    // The value comes before the key in this call. Both are strings, so swapping them would still
    // compile and store the wrong entry.
    GravarConfiguracao("ZorvECF.ini", "Config", "João", "Empresa_UsuarioAtual");
    // Queued before Create() because the name is asked for during construction.
    ui.inputs.push_back("Maria");
    auto w = Create();
    EXPECT_EQ(ui.inputBoxes.at(0).proposed, "João");
    EXPECT_EQ(w->Settings.Empresa_UsuarioAtual, "Maria");
    w->close();
    EXPECT_EQ(Ini("Empresa_UsuarioAtual"), "Maria");
}

TEST_F(MainWindowTest, CancellingTheNamePromptKeepsTheStoredName) {
    GravarConfiguracao("ZorvECF.ini", "Config", "João", "Empresa_UsuarioAtual");
    // nullopt stands for a cancelled prompt, as opposed to an empty name that was confirmed.
    ui.inputs.push_back(std::nullopt);
    auto w = Create();
    EXPECT_EQ(w->Settings.Empresa_UsuarioAtual, "João");
    w->close();
    EXPECT_EQ(Ini("Empresa_UsuarioAtual"), "João");
}

TEST_F(MainWindowTest, WindowIsBorderlessWhiteMaximisedWithCentredPanel) {
    auto w = Create();
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
    QWidget* panel = w->findChild<QWidget*>("PnlCentral");
    ASSERT_NE(panel, nullptr);
    // The window has not been shown yet, so the expected position is worked out from the screen's
    // size and not from the window's.
    QRect screen = w->screen()->geometry();
    PanelOrigin o =
        CentralizarPainel(screen.width(), screen.height(), panel->width(), panel->height());
    EXPECT_EQ(panel->pos(), QPoint(o.left, o.top));
}

TEST_F(MainWindowTest, FirstShowSetsCounterTitleCompanyDecimalsAndPaymentForms) {
    GravarConfiguracao("ZorvECF.ini", "Config", "Padaria São João", "Empresa_RazaoSocial");
    GravarConfiguracao("ZorvECF.ini", "Config", "3", "Empresa_QtdeDecimais");
    auto w = Create();
    // The title stays empty until the first show, which other tests use to tell whether that step
    // was reached.
    EXPECT_EQ(w->windowTitle(), "");
    w->show();
    EXPECT_EQ(Text(*w, "LbelContRegistros"), "sem registros");
    EXPECT_EQ(w->windowTitle().toStdString(), TituloJanelaPrincipal("Padaria São João"));
    EXPECT_EQ(Text(*w, "LbelEmpresa"), "Padaria São João");
    EXPECT_EQ(w->DecimaisPreco(), 3);
    // The stored "3" gives three zeros after the point.
    EXPECT_EQ(w->FormatoPreco(), ",0.000");
    EXPECT_EQ(Text(*w, "LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
    EXPECT_EQ(Items(FormasPgto(*w)), kBuiltIn);
    EXPECT_EQ(FormasPgto(*w)->currentText(), "01- DINHEIRO");
    // UtilizaImpressoraFiscal defaults to "S", yet the context has no printer here; the show must
    // get through that without a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainWindowTest, PaymentFileWithThreeLinesOffersExactlyThoseAndKeepsTheShownText) {
    // The file holds single-byte text: \xC7\xC3 are Ç and Ã in Latin-1, and must come out as
    // proper Unicode in the list.
    home.Write("FormaPgt.opc", "02- PIX\r\n05- FIADO\r\n09- VALE REFEI\xC7\xC3O\r\n");
    auto w = Create();
    w->show();
    EXPECT_EQ(Items(FormasPgto(*w)), (QStringList{"02- PIX", "05- FIADO", "09- VALE REFEIÇÃO"}));
    // The text shown is not among the three new items. Refilling the list must leave the edit text
    // of the combo box as it was.
    EXPECT_EQ(FormasPgto(*w)->currentText(), "01- DINHEIRO");
}

TEST_F(MainWindowTest, PrinterIsConnectedOnlyWhenTheSettingIsCapitalS) {
    struct Case {
        const char* stored;
        int calls;
    };
    for (Case c : {Case{"S", 1}, Case{"s", 0}, Case{"N", 0}}) {
        GravarConfiguracao("ZorvECF.ini", "Config", c.stored, "UtilizaImpressoraFiscal");
        auto w = CreateWired();
        int calls = 0;
        // Set after creation and before show(), the call that connects the printer.
        impressora.conectar = [&] { ++calls; };
        w->show();
        EXPECT_EQ(calls, c.calls) << c.stored;
        // Even with "S" the label stays disconnected, because this hook never reports a
        // connection; calling ConectarECF is not enough to change it.
        EXPECT_EQ(Text(*w, "LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
        EXPECT_FALSE(w->windowTitle().isEmpty()) << c.stored;
    }
}

// Pins the order of the first show: the counter comes before the printer, while title, decimals,
// pending sale and payment file come after it. An exception from the printer ends the sequence,
// and its own text is shown as an error.
TEST_F(MainWindowTest, PrinterActivationFailureSkipsTheRestOfTheFirstShow) {
    GravarConfiguracao("ZorvECF.ini", "Config", "4", "Empresa_QtdeDecimais");
    auto w = CreateWired();
    impressora.conectar = [] { throw std::runtime_error("Modelo não definido"); };
    w->show();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Modelo não definido");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(Text(*w, "LbelContRegistros"), "sem registros");  // steps before still ran
    EXPECT_EQ(w->windowTitle(), "");
    // Still 2 although 4 is stored, since the setting is applied in a step after the printer.
    EXPECT_EQ(w->DecimaisPreco(), 2);
    EXPECT_FALSE(w->ECFTemporarioCarregado);  // the pending sale was not looked for
    EXPECT_FALSE(home.Exists("FormaPgt.opc"));
    // The built-in forms are there without FormaPgt.opc, so the list does not depend on reaching
    // the payment file step.
    EXPECT_EQ(Items(FormasPgto(*w)), kBuiltIn);
}

TEST_F(MainWindowTest, TablesThatCannotOpenAreReportedAndTheStartGoesOn) {
    auto w = CreateWired();
    // Unlike a printer failure, this exception's text is replaced by a fixed message, shown as
    // information, and the later steps still run.
    servicos.abrirTabelas = [] { throw std::runtime_error("arquivo trancado"); };
    w->show();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Erro ao abrir o banco de dados.");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(home.Exists("FormaPgt.opc"));
}

TEST_F(MainWindowTest, DatabaseFailureOnPendingSaleSkipsThePaymentFile) {
    // The re-opening of the configured database fails.
    struct JanelaSemBanco : TFrmZorvECF {
        using TFrmZorvECF::TFrmZorvECF;
        // The override takes effect because the call comes from show(); during the base
        // constructor a virtual call would not reach this class.
        void CarregarECFTemporario_Absolute() override {
            throw std::runtime_error("Banco de dados não encontrado");
        }
    };
    auto w = std::make_unique<JanelaSemBanco>(contexto, ui, clock, relogioMonotonico);
    w->show();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Banco de dados não encontrado");
    // The title is set and the payment file is missing, which places the pending sale between
    // those two steps.
    EXPECT_FALSE(w->windowTitle().isEmpty());
    EXPECT_FALSE(home.Exists("FormaPgt.opc"));
}

TEST_F(MainWindowTest, F10ClosesTheWindowAndAsksTheBackupQuestion) {
    auto w = Create();
    w->show();
    // The key goes to an edit field and not to the window, so F10 has to work while a child widget
    // receives the input.
    QTest::keyClick(w->findChild<QLineEdit*>("EdtVlrUntr"), Qt::Key_F10);
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, kBackupQuestion);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Confirmation);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ConfigKeysInFile(home.Read("ZorvECF.ini")).size(), 27u);
}

TEST_F(MainWindowTest, AnsweringNoLeavesTheBackupFolderAlone) {
    auto w = CreateWired();
    int copies = 0;
    servicos.copiaSeguranca = [&](const std::string&) { ++copies; };
    w->show();
    ui.answers.push_back(MsgAnswer::No);
    w->close();
    EXPECT_EQ(copies, 0);
    EXPECT_FALSE(home.Exists("Backup"));
    // The backup path is not filled in unless the user agrees to the copy.
    EXPECT_EQ(w->ArquivoBackup, "");
}

TEST_F(MainWindowTest, CloseReleasesPrinterThenSavesThenCopiesToTheTimedName) {
    auto w = CreateWired();
    std::vector<std::string> steps;
    impressora.desativar = [&] {
        // No ini file exists until the settings are saved, so its presence tells each hook whether
        // the save has already happened. A wrong order shows up as a different string in steps.
        steps.push_back(home.Exists("ZorvECF.ini") ? "printer after save" : "printer");
    };
    servicos.copiaSeguranca = [&](const std::string& path) {
        steps.push_back(home.Exists("ZorvECF.ini") ? "copy " + path : "copy before save");
    };
    w->show();
    ui.answers.push_back(MsgAnswer::Yes);
    w->close();
    // The name follows from the fixture's fixed clock, 2026-12-14 15:48:34: its digits line up as
    // 6, 12, 14, 15 and 8, the last digits of year and minute around month, day and hour.
    std::string expectedPath = home.path() + "/Backup/61214158.abs";
    EXPECT_EQ(steps, (std::vector<std::string>{"printer", "copy " + expectedPath}));
    EXPECT_EQ(w->ArquivoBackup, expectedPath);
    EXPECT_FALSE(home.Exists("Backup"));  // the folder is the copy's business
    EXPECT_EQ(Count(kBackupQuestion), 1);
    EXPECT_EQ(ui.LastMessage(), "Cópia de segurança gravada em:\n" + expectedPath);
}

TEST_F(MainWindowTest, ProgressWindowAndHourglassStayUpOnlyWhileTheCopyRuns) {
    // Declared before the window so that it is destroyed after it, as the window reaches it
    // through the context.
    TFrmBackup progress;
    contexto.Backup = &progress;
    auto w = CreateWired();
    bool upDuringCopy = false;
    servicos.copiaSeguranca = [&](const std::string&) {
        upDuringCopy = progress.isVisible() && ui.hourglass;
        // Throwing here takes the failure path, where the cleanup is easiest to miss.
        throw std::runtime_error("Falha ao compactar o banco de dados");
    };
    w->show();
    ui.answers.push_back(MsgAnswer::Yes);
    w->close();
    // The context outlives this local object, so the pointer is cleared before the object goes
    // away.
    contexto.Backup = nullptr;
    EXPECT_TRUE(upDuringCopy);
    EXPECT_FALSE(progress.isVisible());  // closed and cursor restored, also on failure
    EXPECT_FALSE(ui.hourglass);
    // One switch on and one off: the calls must balance, beyond the cursor merely ending in the
    // right state.
    EXPECT_EQ(ui.hourglassOn, 1);
    EXPECT_EQ(ui.hourglassOff, 1);
}

TEST_F(MainWindowTest, ConnectionLabelFollowsThePrinter) {
    auto w = CreateWired();
    impressora.conectar = [&] { w->AtualizarConexaoImpressora(true); };
    w->show();
    EXPECT_EQ(Text(*w, "LbelConexaoImpressora"), "IMPRESSORA CONECTADA");
    w->AtualizarConexaoImpressora(false);
    EXPECT_EQ(Text(*w, "LbelConexaoImpressora"), "IMPRESSORA DESCONECTADA");
}

TEST_F(MainWindowTest, FailedBackupCopyIsReportedAndTheSettingsStaySaved) {
    auto w = CreateWired();
    // Changed in memory alone; finding it in the file afterwards shows that the save came from the
    // close and was not undone by the failed copy.
    w->Settings.ECF_Porta = "2";
    servicos.copiaSeguranca = [](const std::string&) {
        throw std::runtime_error("Falha ao compactar o banco de dados: disco cheio");
    };
    w->show();
    ui.answers.push_back(MsgAnswer::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui.LastMessage(), "Falha ao compactar o banco de dados: disco cheio");
    EXPECT_EQ(Ini("ECF_Porta"), "2");
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreReportedAndTheCloseGoesOn) {
    std::filesystem::create_directory(home.File("ZorvECF.ini"));  // not a file: unwritable
    auto w = Create();
    w->show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Exactly two messages, so reading the unreadable ini at creation raised none; the save error
    // comes first and the backup question still follows.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_FALSE(ui.messages[0].text.empty());
    EXPECT_EQ(ui.messages[1].text, kBackupQuestion);
}

TEST_F(MainWindowTest, ClosingTwiceAsksOnce) {
    auto w = Create();
    w->show();
    w->close();
    w->close();
    EXPECT_EQ(Count(kBackupQuestion), 1);
}

TEST_F(MainWindowTest, MalformedIniNeverCrashesTheStart) {
    // The first section header is never closed, the decimals are not a number, one key has no
    // equals sign and one line has no key. Decimals fall back to 2, and the close writes that
    // value back.
    home.Write("ZorvECF.ini",
               "\xFF\xFE[Config\nEmpresa_QtdeDecimais=quatro\n[Config]\nECF_Porta\n=\n"
               "UtilizaImpressoraFiscal=s\nEmpresa_RazaoSocial=Loja \xC1gua\n");
    std::unique_ptr<TFrmZorvECF> w;
    ASSERT_NO_THROW(w = Create());
    EXPECT_EQ(w->Settings.Empresa_QtdeDecimais, 2);
    EXPECT_FALSE(w->Settings.UtilizaImpressoraFiscal);
    EXPECT_NO_THROW(w->show());
    EXPECT_NO_THROW(w->close());
    EXPECT_EQ(Ini("Empresa_QtdeDecimais"), "2");
}

TEST_F(MainWindowTest, LogoFileReplacesTheBuiltInPictureUnlessUnreadable) {
    auto builtIn = Create();
    qint64 builtInKey = builtIn->findChild<QLabel*>("ImgLogo")->pixmap().cacheKey();
    QImage builtInImage = builtIn->findChild<QLabel*>("ImgLogo")->pixmap().toImage();

    home.Write("ZorvECF.jpg", "not a picture");
    auto broken = Create();
    broken->show();
    // Compared pixel by pixel, since another window may hold its own pixmap with a different cache
    // key.
    EXPECT_EQ(broken->findChild<QLabel*>("ImgLogo")->pixmap().toImage(), builtInImage);

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // JPEG support in Qt is a plugin, so without a writer the last part cannot be tested and is
    // skipped.
    if (!picture.save(QString::fromStdString(home.File("ZorvECF.jpg")), "JPG"))
        GTEST_SKIP() << "no JPEG writer";
    auto w = Create();
    w->show();
    QPixmap shown = w->findChild<QLabel*>("ImgLogo")->pixmap();
    EXPECT_NE(shown.cacheKey(), builtInKey);
    // The label gets the picture at its own 40 by 20 size, without scaling.
    EXPECT_EQ(shown.size(), QSize(40, 20));
}

}  // namespace
}  // namespace zorv
