#include "app/application.h"

#include <cstdlib>

#include "app/qt_ui_services.h"
#include "core/ui_services.h"
#include "ui/frm_aguarde.h"
#include "ui/frm_backup.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_zorvecf.h"
#include "ui/instances.h"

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

}  // namespace

bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

TApplication::TApplication(int& argc, char** argv)
    : app_(argc, argv), ui_(std::make_unique<QtUIServices>()) {
    QApplication::setApplicationName("ZorvECF");
    QApplication::setApplicationDisplayName("ZorvECF");
    SetUI(ui_.get());
}

TApplication::~TApplication() {
    FrmAguarde = nullptr;
    FrmBackup = nullptr;
    FrmPesquisaProdutos = nullptr;
    FrmConfig = nullptr;
    FrmZorvECF = nullptr;
    frmAguarde_.reset();
    frmBackup_.reset();
    frmPesquisaProdutos_.reset();
    frmConfig_.reset();
    frmZorvECF_.reset();
    SetUI(nullptr);
}

void TApplication::CreateInstances() {
    frmZorvECF_ = std::make_unique<TFrmZorvECF>();
    FrmZorvECF = frmZorvECF_.get();
    ui_->SetMainWindow(FrmZorvECF);

    CreateDataModule();

    frmConfig_ = std::make_unique<TFrmConfig>();
    FrmConfig = frmConfig_.get();
    MakeSecondary(FrmConfig);

    frmPesquisaProdutos_ = std::make_unique<TFrmPesquisaProdutos>();
    FrmPesquisaProdutos = frmPesquisaProdutos_.get();
    MakeSecondary(FrmPesquisaProdutos);

    frmBackup_ = std::make_unique<TFrmBackup>();
    FrmBackup = frmBackup_.get();
    MakeSecondary(FrmBackup);

    frmAguarde_ = std::make_unique<TFrmAguarde>();
    FrmAguarde = frmAguarde_.get();
    MakeSecondary(FrmAguarde);
    ui_->SetPleaseWaitWindow(FrmAguarde);
}

void TApplication::CreateDataModule() {
    // DM1 comes second: the main window's creation must not touch the database or the
    // printer; its first show does, through the hooks set here (FrmZorvECF->Hooks).
}

int TApplication::Run() {
    FrmZorvECF->show();
    return QApplication::exec();
}

}  // namespace zorv
