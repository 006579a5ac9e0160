/*
 * Runs the bulk maintenance of products and customers from a menu. PreencherMenuManutencao adds
 * the entries, and each handler runs its action inside ExecutarPasso. The destructive actions and
 * the import ask for confirmation first and then leave the data work to functions on TDM1. Import
 * and recoding also pass on a progress callback from BarraDeProgresso, whose dialog belongs to the
 * handler and goes away with it.
 */
#include "ui/menu_manutencao.h"

#include <QMenu>
#include <QProgressDialog>
#include <memory>

#include "core/ui_services.h"
#include "dados/dm1.h"
#include "ui/executar_passo.h"

namespace zorv {
namespace {

// `irreversivel`: Enter on the question does nothing (Cancel is the default button).
bool Confirma(UIServices& ui, const std::string& pergunta, bool irreversivel = false) {
    // Only an explicit Yes counts; any other answer is a refusal. Without `irreversivel` no
    // default is given and the choice is left to the message box service.
    return ui.MessageBox(pergunta, MsgIcon::Confirmation, MsgButtons::YesCancel, "",
                         irreversivel ? std::optional(MsgAnswer::Cancel) : std::nullopt) ==
           MsgAnswer::Yes;
}

// The hourglass for the length of an action, whatever way it ends.
class Ampulheta {
  public:
    explicit Ampulheta(UIServices& ui) : ui_(ui) { ui_.SetHourglass(true); }
    ~Ampulheta() { ui_.SetHourglass(false); }

  private:
    UIServices& ui_;
};

// A progress bar over `janela` for one bulk action, moved by the action's reports.
ProgressoManutencao BarraDeProgresso(UIServices& ui, std::shared_ptr<QProgressDialog>& barra,
                                     QWidget* janela, const char* titulo) {
    // The callback keeps a reference to `barra`, so the caller's pointer must outlive it. The
    // dialog is made at the first report, so refusing the confirmation never shows a bar.
    return [&ui, &barra, janela, titulo](int64_t feitas, int64_t total) {
        if (!barra) {
            barra = std::make_shared<QProgressDialog>(QString::fromUtf8(titulo), QString(), 0, 0,
                                                      janela);
            barra->setWindowModality(Qt::WindowModal);
            // Shows the bar at once; by default QProgressDialog waits to see whether the work will
            // take long.
            barra->setMinimumDuration(0);
            barra->setCancelButton(nullptr);
        }
        // The maximum stays at 1 or more, because a range of 0 to 0 turns the bar into a busy
        // indicator. The value is capped at the total: 12 done of 10 shows as 10, while the label
        // keeps the real numbers.
        barra->setMaximum(static_cast<int>(std::max<int64_t>(total, 1)));
        barra->setValue(static_cast<int>(std::min(feitas, total)));
        barra->setLabelText(QString::fromUtf8(titulo) + "\n" + QString::number(feitas) + " / " +
                            QString::number(total));
        // Gives the interface a turn at each report, so the bar can repaint while the action is
        // still running.
        ui.ProcessMessages();
    };
}

}  // namespace

void ImportarCadastroSintegra(TDM1& dm, UIServices& ui, const ProgressoManutencao& progresso) {
    auto arquivo = ui.OpenFileDialog("Importar Reg. 75 - Sintegra",
                                     "Arquivo Sintegra (*.txt);;Todos os arquivos (*.*)", "C:\\");
    // No file chosen means the operator gave up, so nothing is asked or imported.
    if (!arquivo) return;
    if (!Confirma(ui,
                  "Confirma a importação do cadastro de\nprodutos do arquivo: \n" + *arquivo + "?"))
        return;
    ResultadoImportacao resultado;
    {
        // The inner block ends the hourglass before the result message appears, so the operator
        // answers it with the normal cursor.
        Ampulheta ampulheta(ui);
        resultado = ImportarRegistro75(dm, *arquivo, progresso);
    }
    ui.MessageBox(MensagemImportacao(resultado), MsgIcon::Information, MsgButtons::OK);
}

std::string MensagemImportacao(const ResultadoImportacao& resultado) {
    // Only 1 takes the singular; 0 takes the plural, as in "0 produtos importados".
    auto quantos = [](int64_t n, const char* um, const char* varios) {
        return std::to_string(n) + " " + (n == 1 ? um : varios);
    };
    std::string texto = "Importação concluída.\n" +
                        quantos(resultado.importados, "produto importado", "produtos importados") +
                        ", " +
                        quantos(resultado.linhasIgnoradas, "linha ignorada", "linhas ignoradas");
    if (!resultado.primeirasIgnoradas.empty()) {
        texto += resultado.linhasIgnoradas == 1 ? " (linha " : " (linhas ";
        for (size_t i = 0; i < resultado.primeirasIgnoradas.size(); ++i)
            texto += (i ? ", " : "") + std::to_string(resultado.primeirasIgnoradas[i]);
        if (resultado.linhasIgnoradas > static_cast<int64_t>(resultado.primeirasIgnoradas.size()))
            texto += ", …";
        texto += ")";
    }
    texto += ".";
    // Products already registered are counted apart from skipped lines and get a sentence of their
    // own, left out when there are none.
    if (resultado.ignorados > 0)
        texto += "\n" +
                 quantos(resultado.ignorados, "produto já cadastrado não foi importado",
                         "produtos já cadastrados não foram importados") +
                 " de novo.";
    return texto;
}

void ApagarTodosProdutos(TDM1& dm, UIServices& ui) {
    if (!Confirma(ui, "Confirma a exclusão de todos os produtos cadastrados?", true)) return;
    ApagarTodosRegistros(dm, dm.TbProdutos);
}

void ApagarTodosClientes(TDM1& dm, UIServices& ui) {
    if (!Confirma(ui, "Confirma a exclusão de todos os clientes cadastrados?", true)) return;
    ApagarTodosRegistros(dm, dm.TbClientes);
}

void VerificarQtdeItensCadastrados(TDM1& dm, UIServices& ui) {
    ui.MessageBox(MensagemContagemProdutos(ContarProdutos(dm)), MsgIcon::Information,
                  MsgButtons::OK);
}

void RecodificarTodosItens(TDM1& dm, UIServices& ui, const ProgressoManutencao& progresso) {
    if (!Confirma(ui, kMsgConfirmaRecodificar, true)) return;
    // Set only after the confirmation, so the question is asked under the normal cursor; it lasts
    // until the function ends, also when recoding throws.
    Ampulheta ampulheta(ui);
    RecodificarProdutos(dm, progresso);
}

void PreencherMenuManutencao(QMenu& menu, TDM1& dm, UIServices& ui, QWidget* janela) {
    // The handlers run after this function has returned, so they hold plain pointers by value; the
    // data module, the services and `janela` must outlive the menu's entries.
    TDM1* d = &dm;
    UIServices* u = &ui;
    menu.addAction(kItemImportarSintegra, [d, u, janela] {
        // Declared outside the step so that it outlives the callback that refers to it. It is null
        // until the first report, and the dialog is destroyed when the handler ends.
        std::shared_ptr<QProgressDialog> barra;
        ExecutarPasso(*u, [&] {
            ImportarCadastroSintegra(*d, *u,
                                     BarraDeProgresso(*u, barra, janela, "Importando produtos"));
        });
    });
    menu.addAction(kItemApagarProdutos,
                   [d, u] { ExecutarPasso(*u, [d, u] { ApagarTodosProdutos(*d, *u); }); });
    menu.addAction(kItemApagarClientes,
                   [d, u] { ExecutarPasso(*u, [d, u] { ApagarTodosClientes(*d, *u); }); });
    menu.addSeparator();
    menu.addAction(kItemContarProdutos, [d, u] {
        ExecutarPasso(*u, [d, u] { VerificarQtdeItensCadastrados(*d, *u); });
    });
    menu.addAction(kItemRecodificar, [d, u, janela] {
        // A new pointer for each run, so recoding never reuses a bar left by an earlier action.
        std::shared_ptr<QProgressDialog> barra;
        ExecutarPasso(*u, [&] {
            RecodificarTodosItens(*d, *u,
                                  BarraDeProgresso(*u, barra, janela, "Recodificando produtos"));
        });
    });
}

}  // namespace zorv
