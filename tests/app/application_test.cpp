#include "app/application.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QProgressBar>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/clock.h"
#include "core/config_store.h"
#include "core/monotonic_clock.h"
#include "dados/dm1.h"
#include "support/pasta_somente_leitura.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "ui/frm_aguarde.h"
#include "ui/frm_backup.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_zorvecf.h"
#include "ui/instances.h"

namespace zorv {
namespace {

// The clocks of the runs that do not set the time.
const SystemClock relogio;
const SteadyMonotonicClock relogioMonotonico;

// Sets or clears environment variables for one test and restores them afterwards.
class EnvGuard {
  public:
    void Set(const char* name, const char* value) {
        Remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    void Remember(const char* name) {
        for (auto& s : saved_)
            if (s.first == name) return;
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Application, DisplayIsFoundThroughAnyOfThreeVariables) {
    struct Case {
        const char *display, *wayland, *platform;
        bool available;
    };
    for (Case c : {Case{nullptr, nullptr, nullptr, false}, Case{"", "", "", false},
                   Case{":0", nullptr, nullptr, true}, Case{nullptr, "wayland-0", nullptr, true},
                   Case{nullptr, nullptr, "offscreen", true}}) {
        EnvGuard env;
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        env.Set("QT_QPA_PLATFORM", c.platform);
        EXPECT_EQ(DisplayAvailable(), c.available);
    }
}

TEST(Application, WithoutDisplayTheProgramSaysSoAndEndsWithOne) {
    EnvGuard env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("QT_QPA_PLATFORM", nullptr);
    char name[] = "zorvecf";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    int code = RunProgram(1, argv);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(printed, kMensagemSemTela);
    EXPECT_NE(printed.find("nenhuma tela disponível"), std::string::npos);
}

TEST(Application, CreatesTheSingleInstancesAndForgetsThemAtTheEnd) {
    test::ScratchHome home;
    test::ScriptedUIServices ui;
    {
        TApplication application(nullptr, ui, relogio, relogioMonotonico);
        application.CreateInstances();
        ASSERT_NE(FrmZorvECF, nullptr);
        ASSERT_NE(FrmConfig, nullptr);
        ASSERT_NE(FrmPesquisaProdutos, nullptr);
        ASSERT_NE(FrmBackup, nullptr);
        ASSERT_NE(FrmAguarde, nullptr);
        EXPECT_EQ(ui.inputBoxes.size(), 1u);  // the main window confirmed the operator
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();  // no settings file: a first start
        EXPECT_EQ(FrmConfig->windowTitle(), "Configuração");
        EXPECT_EQ(FrmPesquisaProdutos->windowTitle(), "Pesquisa/Cadastro de Produtos");
        // Only the main window's close ends the program.
        EXPECT_TRUE(FrmZorvECF->testAttribute(Qt::WA_QuitOnClose));
        for (QWidget* secondary :
             std::initializer_list<QWidget*>{FrmConfig, FrmPesquisaProdutos, FrmBackup, FrmAguarde})
            EXPECT_FALSE(secondary->testAttribute(Qt::WA_QuitOnClose));
        EXPECT_FALSE(FrmZorvECF->isVisible());  // shown by the message loop's start
    }
    EXPECT_EQ(FrmZorvECF, nullptr);
    EXPECT_EQ(FrmAguarde, nullptr);
    EXPECT_EQ(DM1, nullptr);
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));  // nothing written without a close
}

// The data module comes second, on the settings of the main window, and serves its first
// show (tables, pending sale) and its close (backup copy through the progress window).
TEST(Application, DataModuleServesTheFirstShowAndTheBackupAtClose) {
    test::ScratchHome home;
    test::ScratchDir keys;
    EnvGuard env;
    env.Set("ZORVECF_KEY_FILE", keys.File("secret.key").c_str());
    test::ScriptedUIServices ui;
    FixedClock clock{EncodeDateTime({2026, 12, 14, 15, 48, 34, 0})};
    // No fiscal printer: the first show goes all the way.
    GravarConfiguracao(home.File("ZorvECF.ini"), "Config", "N", "UtilizaImpressoraFiscal");
    {
        TApplication application(nullptr, ui, clock, relogioMonotonico);
        application.CreateInstances();
        ASSERT_NE(DM1, nullptr);
        EXPECT_EQ(DM1->Configuracao.AliqPadrECF, "II");
        EXPECT_FALSE(home.Exists("Dados/ZorvECF.abs"));  // nothing opened before the show

        FrmZorvECF->show();
        EXPECT_TRUE(home.Exists("Dados/ZorvECF.abs"));
        EXPECT_TRUE(FrmZorvECF->ECFTemporarioCarregado);
        EXPECT_TRUE(DM1->ABSDatabase1.Connected());
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();

        ui.answers.push_back(MsgAnswer::Yes);
        FrmZorvECF->close();
        // The engine's progress moved the bar of the progress window.
        EXPECT_GT(FrmBackup->findChild<QProgressBar*>("PrgrsBar")->value(), 0);
        EXPECT_GT(ui.processMessagesCalls, 0);
        EXPECT_FALSE(DM1->ABSDatabase1.Connected());
        EXPECT_TRUE(home.Exists("Backup/61214158.abs"));
        EXPECT_EQ(DM1->ArquivoBackup, home.path() + "/Backup/61214158.abs");
        EXPECT_FALSE(FrmBackup->isVisible());
        EXPECT_EQ(ui.hourglassOn, 1);
        EXPECT_FALSE(ui.hourglass);
    }
}

// A settings file that cannot be read, or a stored database password that cannot be
// opened, is named with its file and its problem at start-up; the program still starts.
TEST(Application, StartUpNamesAnUnreadableSettingsFileAndADamagedPassword) {
    test::ScratchDir keys;
    EnvGuard env;
    env.Set("ZORVECF_KEY_FILE", keys.File("secret.key").c_str());
    {
        test::ScratchHome home;
        test::ScriptedUIServices ui;
        std::filesystem::create_directory(home.File("ZorvECF.ini"));
        TApplication application(nullptr, ui, relogio, relogioMonotonico);
        application.CreateInstances();
        const std::string cause = "Não foi possível ler o arquivo de configuração " +
                                  home.File("ZorvECF.ini") + ": É uma pasta.";
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  cause + "\nO programa continua com as configurações padrão.");
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
        ASSERT_NE(FrmZorvECF, nullptr);  // the program starts, on the default settings

        FrmZorvECF->show();
        ASSERT_GE(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[1].text, "Erro ao abrir o banco de dados.\n" + cause);
    }
    {
        test::ScratchHome home;
        test::ScriptedUIServices ui;
        home.Write("ZorvECF.ini",
                   "[Config]\nUtilizaImpressoraFiscal=N\n[Banco]\nSenha=ENC1:AAAAdanificada==\n");
        TApplication application(nullptr, ui, relogio, relogioMonotonico);
        application.CreateInstances();
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
        FrmZorvECF->show();
        const std::string cause = "A senha protegida da chave Senha da seção [Banco] de " +
                                  home.File("ZorvECF.ini") + " está danificada";
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].text.rfind("Erro ao abrir o banco de dados.\n" + cause, 0), 0u)
            << ui.messages[0].text;
        for (const std::string& text : ui.MessageTexts())
            EXPECT_EQ(text.find("não está configurada"), std::string::npos) << text;
        EXPECT_FALSE(home.Exists("Dados/ZorvECF.abs"));  // no file under a password guessed anew
    }
}

// A program folder that cannot be written is said at start-up, once, naming the folder in
// Portuguese, before the operator reaches the sale; the program opens and reads its tables.
TEST(Application, AReadOnlyProgramFolderIsSaidOnceAtStartAndTheProgramStillReads) {
    test::ScratchDir keys;
    EnvGuard env;
    env.Set("ZORVECF_KEY_FILE", keys.File("secret.key").c_str());
    test::ScratchHome home;
    GravarConfiguracao(home.File("ZorvECF.ini"), "Config", "N", "UtilizaImpressoraFiscal");
    {
        test::ScriptedUIServices ui;
        TApplication application(nullptr, ui, relogio, relogioMonotonico);
        application.CreateInstances();
        FrmZorvECF->show();
        EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();  // a writable folder says nothing
        ui.answers.push_back(MsgAnswer::No);                   // no backup
        FrmZorvECF->close();
    }
    ASSERT_TRUE(home.Exists("Dados/ZorvECF.abs"));

    test::PastaSomenteLeitura somenteLeitura(home.path());
    if (!somenteLeitura.Ativa()) GTEST_SKIP() << "a read-only folder needs the right to mount";
    test::ScriptedUIServices ui;
    TApplication application(nullptr, ui, relogio, relogioMonotonico);
    application.CreateInstances();
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
    FrmZorvECF->show();
    ASSERT_EQ(ui.messages.size(), 1u) << ui.LastMessage();
    const std::string& aviso = ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    EXPECT_NE(aviso.find("Não é possível gravar em:\n    " + home.path() + "\n"), std::string::npos)
        << aviso;
    EXPECT_NE(aviso.find("somente para leitura"), std::string::npos) << aviso;
    EXPECT_TRUE(DM1->ABSDatabase1.Connected());
    EXPECT_TRUE(FrmZorvECF->ECFTemporarioCarregado);
    EXPECT_NO_THROW({
        DM1->TbProdutos.Open();
        DM1->TbProdutos.First();
    });
}

}  // namespace
}  // namespace zorv
