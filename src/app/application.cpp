#include "app/application.h"

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "app/enter_clicks_button.h"
#include "app/qt_ui_services.h"
#include "app/qt_translations.h"
#include "configuracao/secao_config.h"
#include "core/clock.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "dados/aviso_somente_leitura.h"
#include "dados/backup.h"
#include "dados/diario_servidor.h"
#include "dados/diario_vendas.h"
#include "dados/dm1.h"
#include "fiscal/ecf.h"
#include "venda/configurar_fisc_ecf.h"
#include "ui/exibir_modal.h"
#include "ui/frm_aguarde.h"
#include "ui/frm_assistente.h"
#include "ui/frm_backup.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_zorvecf.h"
#include "ui/instances.h"
#include "ui/ligar_config.h"
#include "ui/ligar_ecf.h"
#include "ui/ligar_pesquisa_produtos.h"
#include "ui/ligar_relatorios.h"
#include "ui/servicos_tela_venda.h"

namespace zorv {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Only the main window's close ends the program; the others are secondary.
void MakeSecondary(QWidget* window) {
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

// Said before the main window reads its settings: otherwise a settings file that cannot be
// read shows only as default settings and, later, as a database that does not open. A
// missing file is a first start and says nothing.
void AvisarConfiguracaoIlegivel(UIServices& ui, const TConfiguracao& ini) {
    try {
        ini.Verificar();
    } catch (const std::exception& e) {
        ui.MessageBox(
            std::string(e.what()) + "\nO programa continua com as configurações padrão.",
            MsgIcon::Error, MsgButtons::OK);
    }
}

// A folder or database file the program cannot write is said once, at the first show, with
// its path; the program still opens, since reading works. The server keeps its own data.
void AvisarSomenteLeitura(UIServices& ui, const TDM1& dm) {
    const TDatabase& banco = dm.ABSDatabase1;
    const std::string aviso =
        AvisoSomenteLeitura(ProgramFolder(), banco.Servidor() ? "" : banco.DatabaseFileName());
    if (!aviso.empty()) ui.MessageBox(aviso, MsgIcon::Warning, MsgButtons::OK);
}

// The tables at the first show. The sale screen's fixed message names the cause too (the
// settings file, the password, the database file), in one box; the screen opens anyway and
// later lookups try again.
// A till on the shared server also opens its journal of sales; with it, a server away at the
// start is no error: the till sells from its copy of the products and the status says so.
void AbrirTabelas(UIServices& ui, TDM1& dm) {
    std::string erro;
    bool servidorAusente = false;
    try {
        dm.AbrirProdutosEClientes();
    } catch (const EServidorInacessivel& e) {
        erro = e.what();
        servidorAusente = true;
    } catch (const std::exception& e) {
        erro = e.what();
    }
    try {
        IniciarDiarioVendas(dm);
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
    if (!erro.empty() && !(servidorAusente && dm.DiarioVendas))
        ui.MessageBox(std::string(kMsgErroAbrirBanco) + "\n" + erro, MsgIcon::Information,
                      MsgButtons::OK);
    AvisarSomenteLeitura(ui, dm);
}

// The first start in a folder lays out Dados/, Backup/ and Arquivos/ and, with no settings
// file yet, runs the first-run assistant, which writes it; a cancelled assistant leaves a file
// with every default, so the shop finds it where the program keeps its data. A folder that
// cannot be made is said here; the program goes on and fails later where it writes.
void PrepararPastaPrograma(UIServices& ui, const TConfiguracao& ini) {
    try {
        CreateProgramFolders();
        if (ini.Existe()) return;
        TFrmAssistente assistente(ui, nullptr, ini);
        if (ExibirModal(assistente) != QDialog::Accepted) TMainSettings().Save(ini);
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

// The printer's aliquot table, read from the printer, for the product window.
std::vector<AliquotaImpressora> LerAliquotas(TFiscECF& fisc) {
    fisc.CarregaAliquotas();
    const TFiscECFAliquotas& tabela = fisc.Aliquotas();
    std::vector<AliquotaImpressora> aliquotas;
    for (int i = 0; i < tabela.Count(); ++i)
        aliquotas.push_back({tabela[i].Indice, tabela[i].Aliquota});
    return aliquotas;
}

// The sale screen's services over the data module: its tables, the backup copy with the
// progress window, the reports of F9 and the shared server's journal.
class TServicosAplicacao final : public TServicosTelaVenda {
  public:
    TServicosAplicacao(TDM1& dm, const TContextoVenda& contexto, UIServices& ui,
                       std::function<void()> abrirRelatorios)
        : dm_(dm), contexto_(contexto), ui_(ui), abrirRelatorios_(std::move(abrirRelatorios)) {}

    void AbrirTabelas() override { zorv::AbrirTabelas(ui_, dm_); }

    // The copy disconnects the database first; the progress window follows the engine.
    void CopiaSeguranca(const std::string& path) override {
        FazerBackup(dm_, path, [this](int percent, bool&) {
            if (contexto_.Backup) contexto_.Backup->MostrarProgresso(percent);
            ui_.ProcessMessages();
        });
    }

    void AbrirRelatorios() override { abrirRelatorios_(); }

    std::string SituacaoServidor() override {
        return dm_.DiarioVendas ? TextoSituacaoServidor(*dm_.DiarioVendas) : std::string();
    }

    void EnviarVendasAguardando() override {
        try {
            EnviarDiarioSeServidorResponde(dm_);
        } catch (const std::exception&) {  // the status keeps the count; the next turn retries
        }
    }

  private:
    TDM1& dm_;
    const TContextoVenda& contexto_;
    UIServices& ui_;
    std::function<void()> abrirRelatorios_;
};

}  // namespace

bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

TApplication::TApplication(QtUIServices* janelas, UIServices& ui, const Clock& relogio,
                           const MonotonicClock& relogioMonotonico, TConfiguracao configuracao)
    : services_(janelas), ui_(ui), relogio_(relogio), relogioMonotonico_(relogioMonotonico) {
    contexto_.Configuracao = std::move(configuracao);
}

TApplication::~TApplication() {
    if (services_) {
        services_->SetPleaseWaitWindow(nullptr);
        services_->SetMainWindow(nullptr);
    }
    FrmAguarde = nullptr;
    FrmBackup = nullptr;
    FrmPesquisaProdutos = nullptr;
    FrmConfig = nullptr;
    DM1 = nullptr;
    FrmZorvECF = nullptr;
}

void TApplication::CreateInstances() {
    AvisarConfiguracaoIlegivel(ui_, contexto_.Configuracao);
    frmZorvECF_ = std::make_unique<TFrmZorvECF>(contexto_, ui_, relogio_, relogioMonotonico_);
    FrmZorvECF = frmZorvECF_.get();
    if (services_) services_->SetMainWindow(FrmZorvECF);

    CreateDataModule();

    frmConfig_ =
        std::make_unique<TFrmConfig>(FrmZorvECF->Settings, ui_, nullptr, contexto_.Configuracao);
    FrmConfig = frmConfig_.get();
    contexto_.Config = FrmConfig;
    MakeSecondary(FrmConfig);
    operacoesFiscais_ = LigarConfig(*FrmConfig, *DM1, *fiscECF_, ui_, relogio_, relogioMonotonico_);

    TFiscECF* fisc = fiscECF_.get();
    frmPesquisaProdutos_ = std::make_unique<TFrmPesquisaProdutos>(
        *DM1, ui_, relogioMonotonico_, FrmZorvECF->Settings, FrmZorvECF->FormatoPreco(),
        FrmZorvECF->Aliquotas,
        [fisc] { return LerAliquotas(*fisc); });
    FrmPesquisaProdutos = frmPesquisaProdutos_.get();
    LigarPesquisaProdutos(*FrmPesquisaProdutos, *FrmZorvECF);
    contexto_.PesquisaProdutos = FrmPesquisaProdutos;
    MakeSecondary(FrmPesquisaProdutos);

    frmBackup_ = std::make_unique<TFrmBackup>();
    FrmBackup = frmBackup_.get();
    contexto_.Backup = FrmBackup;
    MakeSecondary(FrmBackup);

    frmAguarde_ = std::make_unique<TFrmAguarde>();
    FrmAguarde = frmAguarde_.get();
    MakeSecondary(FrmAguarde);
    if (services_) services_->SetPleaseWaitWindow(FrmAguarde);
}

void TApplication::CreateDataModule() {
    // DM1 comes second: the main window's creation must not touch the database or the
    // printer; its first show does, through the hooks set here.
    const TMainSettings& settings = FrmZorvECF->Settings;
    ConfiguracaoDM1 configuracao;
    configuracao.AliqPadrECF = settings.AliqPadrECF;
    configuracao.MultiUsuario = settings.MultiUsuario;
    configuracao.FonteDados = settings.FonteDados;
    configuracao.UsuarioAtual = settings.Empresa_UsuarioAtual;
    configuracao.Ini = contexto_.Configuracao;
    dm1_ = std::make_unique<TDM1>(ui_, configuracao);
    DM1 = dm1_.get();
    contexto_.Dados = DM1;

    fiscECF_ = std::make_unique<TFiscECF>(ui_, relogio_, relogioMonotonico_);
    ConfigurarFiscECF(*fiscECF_, contexto_.Configuracao, ui_);

    ecf_ = LigarECF(*FrmZorvECF, *fiscECF_, ui_);
    contexto_.Impressora = ecf_.get();
    servicosTela_ = std::make_unique<TServicosAplicacao>(
        *DM1, contexto_, ui_, LigarRelatorios(*FrmZorvECF, *DM1, *fiscECF_, ui_, relogio_));
    contexto_.Servicos = servicosTela_.get();
}

int TApplication::Run() {
    FrmZorvECF->show();
    return QApplication::exec();
}

int RunProgram(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::fputs(kMensagemSemTela, stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZorvECF");
    const std::unique_ptr<QTranslator> traducao = CarregarTraducoesQt();
    TEnterAcionaBotao enterAcionaBotao;
    app.installEventFilter(&enterAcionaBotao);
    QtUIServices services;
    const SystemClock relogio;
    const SteadyMonotonicClock relogioMonotonico;
    int result = 1;
    try {
        // The settings file, made once here and handed to everything that reads it.
        const TConfiguracao configuracao;
        PrepararPastaPrograma(services, configuracao);
        TApplication application(&services, services, relogio, relogioMonotonico, configuracao);
        application.CreateInstances();
        result = application.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ZorvECF: erro inesperado: %s\n", e.what());
    }
    return result;
}

}  // namespace zorv
