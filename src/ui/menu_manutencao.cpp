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
bool Confirma(const std::string& pergunta, bool irreversivel = false) {
    return UI().MessageBox(pergunta, MsgIcon::Confirmation, MsgButtons::YesCancel, "",
                           irreversivel ? std::optional(MsgAnswer::Cancel) : std::nullopt) ==
           MsgAnswer::Yes;
}

// The hourglass for the length of an action, whatever way it ends.
struct Ampulheta {
    Ampulheta() { UI().SetHourglass(true); }
    ~Ampulheta() { UI().SetHourglass(false); }
};

// A progress bar over `janela` for one bulk action, moved by the action's reports.
ProgressoManutencao BarraDeProgresso(std::shared_ptr<QProgressDialog>& barra, QWidget* janela,
                                     const char* titulo) {
    return [&barra, janela, titulo](int64_t feitas, int64_t total) {
        if (!barra) {
            barra = std::make_shared<QProgressDialog>(QString::fromUtf8(titulo), QString(), 0, 0,
                                                      janela);
            barra->setWindowModality(Qt::WindowModal);
            barra->setMinimumDuration(0);
            barra->setCancelButton(nullptr);
        }
        barra->setMaximum(static_cast<int>(std::max<int64_t>(total, 1)));
        barra->setValue(static_cast<int>(std::min(feitas, total)));
        barra->setLabelText(QString::fromUtf8(titulo) + "\n" + QString::number(feitas) + " / " +
                            QString::number(total));
        UI().ProcessMessages();
    };
}

}  // namespace

void ImportarCadastroSintegra(TDM1& dm, const ProgressoManutencao& progresso) {
    auto arquivo = UI().OpenFileDialog("Importar Reg. 75 - Sintegra",
                                       "Arquivo Sintegra (*.txt);;Todos os arquivos (*.*)", "C:\\");
    if (!arquivo) return;
    if (!Confirma("Confirma a importação do cadastro de\nprodutos do arquivo: \n" + *arquivo + "?"))
        return;
    ResultadoImportacao resultado;
    {
        Ampulheta ampulheta;
        resultado = ImportarRegistro75(dm, *arquivo, progresso);
    }
    UI().MessageBox(MensagemImportacao(resultado), MsgIcon::Information, MsgButtons::OK);
}

std::string MensagemImportacao(const ResultadoImportacao& resultado) {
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
    if (resultado.ignorados > 0)
        texto += "\n" +
                 quantos(resultado.ignorados, "produto já cadastrado não foi importado",
                         "produtos já cadastrados não foram importados") +
                 " de novo.";
    return texto;
}

void ApagarTodosProdutos(TDM1& dm) {
    if (!Confirma("Confirma a exclusão de todos os produtos cadastrados?", true)) return;
    ApagarTodosRegistros(dm, dm.TbProdutos);
}

void ApagarTodosClientes(TDM1& dm) {
    if (!Confirma("Confirma a exclusão de todos os clientes cadastrados?", true)) return;
    ApagarTodosRegistros(dm, dm.TbClientes);
}

void VerificarQtdeItensCadastrados(TDM1& dm) {
    UI().MessageBox(MensagemContagemProdutos(ContarProdutos(dm)), MsgIcon::Information,
                    MsgButtons::OK);
}

void RecodificarTodosItens(TDM1& dm, const ProgressoManutencao& progresso) {
    if (!Confirma(kMsgConfirmaRecodificar, true)) return;
    Ampulheta ampulheta;
    RecodificarProdutos(dm, progresso);
}

void PreencherMenuManutencao(QMenu& menu, TDM1& dm, QWidget* janela) {
    TDM1* d = &dm;
    menu.addAction(kItemImportarSintegra, [d, janela] {
        std::shared_ptr<QProgressDialog> barra;
        ExecutarPasso([&] {
            ImportarCadastroSintegra(*d, BarraDeProgresso(barra, janela, "Importando produtos"));
        });
    });
    menu.addAction(kItemApagarProdutos, [d] { ExecutarPasso([d] { ApagarTodosProdutos(*d); }); });
    menu.addAction(kItemApagarClientes, [d] { ExecutarPasso([d] { ApagarTodosClientes(*d); }); });
    menu.addSeparator();
    menu.addAction(kItemContarProdutos,
                   [d] { ExecutarPasso([d] { VerificarQtdeItensCadastrados(*d); }); });
    menu.addAction(kItemRecodificar, [d, janela] {
        std::shared_ptr<QProgressDialog> barra;
        ExecutarPasso([&] {
            RecodificarTodosItens(*d, BarraDeProgresso(barra, janela, "Recodificando produtos"));
        });
    });
}

}  // namespace zorv
