// The keyboard of the sale screen without the window: which action each function key takes
// in which control (the dispatch table, tried row by row in order), and the key-help line
// shown as the focus moves. The runs of spaces in the help texts are part of them.
#pragma once

#include <vector>

namespace zorv {

enum class TeclaVenda { F2, F3, F4, F6, F7, F8, F9, F10, Enter, Outra };

// Where a row of the dispatch table applies.
enum class LocalTecla { Qualquer, CampoCodigo, CampoCPFCNPJ, CampoVlrUnitario };

// The dispatching control that received the key.
enum class ControleVenda {
    CPFCNPJ,
    TipoPreco,
    Codigo,
    Unidade,
    Quantidade,
    VlrUnitario,
    Lista,
    BotaoImprimir,
    BotaoCancelar,
    Janela
};

enum class AcaoTecla {
    FecharJanela,       // F10: close the main window, no question
    AbrirGaveta,        // F6: the printer component opens the cash drawer
    ExcluirItem,        // F7: remove the selected or last row
    CancelarCupom,      // F8: confirm and cancel the last printed coupon
    PesquisarProdutos,  // F3: product search window
    CadastrarCliente,   // F2: quick client registration
    AdicionarItem,      // Enter: add the current item
    Configurar,         // F4: settings window
    AbrirRelatorios,    // F9: the owner's reports
};

struct RegraTecla {
    TeclaVenda tecla;
    LocalTecla onde;
    AcaoTecla acao;
};

constexpr RegraTecla kRegrasTeclas[] = {
    {TeclaVenda::F10, LocalTecla::Qualquer, AcaoTecla::FecharJanela},
    {TeclaVenda::F6, LocalTecla::Qualquer, AcaoTecla::AbrirGaveta},
    {TeclaVenda::F7, LocalTecla::Qualquer, AcaoTecla::ExcluirItem},
    {TeclaVenda::F8, LocalTecla::Qualquer, AcaoTecla::CancelarCupom},
    {TeclaVenda::F3, LocalTecla::CampoCodigo, AcaoTecla::PesquisarProdutos},
    {TeclaVenda::F2, LocalTecla::CampoCPFCNPJ, AcaoTecla::CadastrarCliente},
    {TeclaVenda::Enter, LocalTecla::CampoVlrUnitario, AcaoTecla::AdicionarItem},
    {TeclaVenda::F4, LocalTecla::Qualquer, AcaoTecla::Configurar},
    {TeclaVenda::F9, LocalTecla::Qualquer, AcaoTecla::AbrirRelatorios},
};

// The actions of a key pressed in `controle`, in the order of the table's rows.
std::vector<AcaoTecla> AcoesDaTecla(TeclaVenda tecla, ControleVenda controle);

constexpr char kMsgConfirmaCancelamento[] = "Confirma o CANCELAMENTO do último cupom IMPRESSO?";

// The moments at which the key-help line changes.
enum class AjudaTeclas {
    Inicio,
    CPFCNPJEntrada,
    CPFCNPJSaida,
    TipoPreco,
    Codigo,
    Unidade,
    Quantidade,
    VlrUnitario,
    Fechamento,
    Imprimir,
    Cancelar,
};

struct TextoAjuda {
    AjudaTeclas quando;
    const char* texto;
};

constexpr TextoAjuda kTextosAjuda[] = {
    {AjudaTeclas::Inicio,
     "F2= Clientes       F3= Produtos       F4= Opções      F7= Exclusão       F10= Sair"},
    {AjudaTeclas::CPFCNPJEntrada,
     "F2= Clientes       F4= Opções      F8= Cancelar Cupom       F10= Sair"},
    {AjudaTeclas::CPFCNPJSaida,
     "F2= Clientes       F3= Produtos       F4= Opções      F7= Exclusão       F8= Cancelar "
     "Cupom       F10= Sair"},
    {AjudaTeclas::TipoPreco, "F4= Opções      F8= Cancelar Cupom       F10= Sair"},
    {AjudaTeclas::Codigo, "F3= Cadastro de Produtos       F7= Exclusão de Produto       F10= Sair"},
    {AjudaTeclas::Unidade, "F7= Exclusão de Produto      F10= Sair"},
    {AjudaTeclas::Quantidade, "F7= Exclusão de Produto       F10= Sair"},
    {AjudaTeclas::VlrUnitario, "F7= Exclusão       F10= Sair"},
    {AjudaTeclas::Fechamento, "F10= Sair"},
    {AjudaTeclas::Imprimir, "IMPRIMIR!       F8= Cancelar Cupom       F10= Sair"},
    {AjudaTeclas::Cancelar, "CANCELAR TUDO!          F10= Sair"},
};

const char* TextoAjudaTeclas(AjudaTeclas quando);

}  // namespace zorv
