// The program's start: the Qt application titled "ZorvECF", the UI services, and the six
// single instances created in their fixed order and kept until the program ends.
#pragma once

#include <QApplication>
#include <memory>

namespace zorv {

class QtUIServices;
class TFrmZorvECF;
class TFrmConfig;
class TFrmPesquisaProdutos;
class TFrmBackup;
class TFrmAguarde;

// Whether a window system can be reached: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set.
bool DisplayAvailable();

// Printed when the program is started without a display.
constexpr char kMensagemSemTela[] =
    "ZorvECF: nenhuma tela disponível. Inicie o programa numa sessão gráfica "
    "(variável DISPLAY ou WAYLAND_DISPLAY) ou defina QT_QPA_PLATFORM.\n";

class TApplication {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    // FrmZorvECF, DM1, FrmConfig, FrmPesquisaProdutos, FrmBackup, FrmAguarde, in this order.
    void CreateInstances();

    // Shows the main window and runs the message loop until it closes.
    int Run();

    QtUIServices& Services() { return *ui_; }

  private:
    void CreateDataModule();

    // Declared in creation order, so they are destroyed in reverse.
    QApplication app_;
    std::unique_ptr<QtUIServices> ui_;
    std::unique_ptr<TFrmZorvECF> frmZorvECF_;
    std::unique_ptr<TFrmConfig> frmConfig_;
    std::unique_ptr<TFrmPesquisaProdutos> frmPesquisaProdutos_;
    std::unique_ptr<TFrmBackup> frmBackup_;
    std::unique_ptr<TFrmAguarde> frmAguarde_;
};

}  // namespace zorv
