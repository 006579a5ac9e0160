// The program's start: the Qt application titled "ZorvECF", the UI services, and the six
// single instances created in their fixed order and kept until the program ends.
#pragma once

#include <memory>

#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "ui/contexto_venda.h"

namespace zorv {

class Clock;
class QtUIServices;
class UIServices;
class TFrmZorvECF;
class TFrmConfig;
class TOperacoesFiscais;
class TFrmPesquisaProdutos;
class TFrmBackup;
class TFrmAguarde;
class TDM1;
class TFiscECF;
class TECF;
class TServicosTelaVenda;
class UIServices;

// Whether a window system can be reached: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set.
bool DisplayAvailable();

// Printed when the program is started without a display.
constexpr char kMensagemSemTela[] =
    "ZorvECF: nenhuma tela disponível. Inicie o programa numa sessão gráfica "
    "(variável DISPLAY ou WAYLAND_DISPLAY) ou defina QT_QPA_PLATFORM.\n";

// The single instances of the run, and the one place that wires them: each window receives
// what it works with as it is created. The global pointers of ui/instances.h name them while
// this object lives, for the start-up wiring only.
class TApplication {
  public:
    // The instances show their messages through `ui` and read the time from the two clocks.
    // `janelas`, the Qt services, learns the main and please-wait windows as they come; it is
    // null when `ui` is not the Qt one (tests). `configuracao` is the settings file the
    // instances read and write.
    TApplication(QtUIServices* janelas, UIServices& ui, const Clock& relogio,
                 const MonotonicClock& relogioMonotonico,
                 TConfiguracao configuracao = TConfiguracao());
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // FrmZorvECF, DM1, FrmConfig, FrmPesquisaProdutos, FrmBackup, FrmAguarde, in this order.
    void CreateInstances();

    // Shows the main window and runs the message loop until it closes.
    int Run();

  private:
    void CreateDataModule();

    QtUIServices* services_;
    // The messages, the wall clock and the elapsed-time clock handed to the instances.
    UIServices& ui_;
    const Clock& relogio_;
    const MonotonicClock& relogioMonotonico_;
    // What the sale screen works with, filled in as the instances come; it outlives them.
    TContextoVenda contexto_;
    // Declared in creation order, so they are destroyed in reverse.
    std::unique_ptr<TFrmZorvECF> frmZorvECF_;
    // The one fiscal printer component of the run, handed to the sale, the settings window,
    // the reports and the product window.
    std::unique_ptr<TFiscECF> fiscECF_;
    std::unique_ptr<TDM1> dm1_;
    std::unique_ptr<TECF> ecf_;  // the bridge to the printer, over fiscECF_
    std::unique_ptr<TServicosTelaVenda> servicosTela_;  // the sale screen's services
    std::unique_ptr<TFrmConfig> frmConfig_;
    std::unique_ptr<TOperacoesFiscais> operacoesFiscais_;  // the settings window's duties
    std::unique_ptr<TFrmPesquisaProdutos> frmPesquisaProdutos_;
    std::unique_ptr<TFrmBackup> frmBackup_;
    std::unique_ptr<TFrmAguarde> frmAguarde_;
};

// The whole program: display check, QApplication, UI services, instances, message loop.
// Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace zorv
