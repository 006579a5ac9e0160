// The maintenance items of the settings window's pop-up menu (import of a Sintegra register
// 75 file, delete all products or clients, the product count, the recoding), with their
// questions, file dialog, hourglass, progress and messages. The rules live in
// data/manutencao_cadastros; these only ask and dispatch.
#pragma once

#include <string>

#include "cadastros/manutencao_cadastros.h"

class QMenu;
class QWidget;

namespace zorv {

class TDM1;
class UIServices;

constexpr char kItemImportarSintegra[] =
    "Importar Cadastro Produtos - Layout Sintegra - Reg. 75 - Cuidado!";
constexpr char kItemApagarProdutos[] = "Apagar todos os cadastros de produtos - Cuidado!";
constexpr char kItemApagarClientes[] = "Apagar todos os cadastros de clientes - Cuidado!";
constexpr char kItemContarProdutos[] = "Verificar qtde. itens cadastrados";
constexpr char kItemRecodificar[] =
    "Recodificar todos os itens no padrão EAN - Código gerado pelo Sistema";

// The recoding replaces every code, the manufacturers' barcodes too: the question says so.
constexpr char kMsgConfirmaRecodificar[] =
    "Tem certeza que deseja recodificar todos os produtos?\n\n"
    "Os códigos de barras dos fabricantes serão substituídos por códigos gerados pelo sistema, "
    "e o leitor de código de barras deixará de encontrar esses produtos.";

// What the import did: "N produtos importados, M linhas ignoradas", the first ignored lines
// by number, and the products skipped as already there.
std::string MensagemImportacao(const ResultadoImportacao& resultado);

// Each action as the menu runs it, asking and telling through `ui`; `progresso` shows how far
// a bulk write went.
void ImportarCadastroSintegra(TDM1& dm, UIServices& ui, const ProgressoManutencao& progresso = {});
void ApagarTodosProdutos(TDM1& dm, UIServices& ui);
void ApagarTodosClientes(TDM1& dm, UIServices& ui);
void VerificarQtdeItensCadastrados(TDM1& dm, UIServices& ui);
void RecodificarTodosItens(TDM1& dm, UIServices& ui, const ProgressoManutencao& progresso = {});

// Appends the items, in the menu's order with its separator, to `menu`; a bulk write shows
// a progress bar with the line count over `janela`.
void PreencherMenuManutencao(QMenu& menu, TDM1& dm, UIServices& ui, QWidget* janela);

}  // namespace zorv
