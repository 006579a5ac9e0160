/*
 * Searches products by name into a grid and edits the current row of TbProdutos in a set of line
 * edits. Two cursors are at work: pesquisa_ feeds the grid through modelo_, while the editor and
 * the navigator act on dm_.TbProdutos, and EditarSelecionado joins them by locating the grid's
 * CODIGO1 in the table. Saving goes through GravarRegistro, which checks the boxes, copies them to
 * the row, posts it, and then refills both the boxes and the grid. The modified flag of each box
 * tells what the operator changed, so MostrarRegistro has to clear it after every refill.
 */
#include "ui/frm_precos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "configuracao/secao_config.h"
#include "core/number_format.h"
#include "core/ui_services.h"
#include "cadastros/campos_produto.h"
#include "dados/dm1.h"
#include "ui/conferir_campo.h"
#include "ui/executar_passo.h"
#include "ui/exibir_modal.h"
#include "ui/modelo_produtos.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Shown as the bottom line of the window; the keys it names are handled in eventFilter, so a
// change there needs one here.
constexpr char kAjuda[] =
    "F1= Selecionar     Esc= Sair     Home= Primeiro     PgUp= Anterior     PgDn= Próximo     "
    "End= Último";
constexpr char kConfirmaExclusao[] = "Excluir o registro?";

// The order here is the order of the grid's columns, since modelo_ is built straight from this
// list.
const std::vector<ColunaGrade> kColunas = {
    {"Nome do Produto", ColunaProduto::Nome}, {"Unidade", ColunaProduto::Unidade},
    {"Preço à vista", ColunaProduto::Vista},  {"Preço à prazo", ColunaProduto::Prazo},
    {"Alíq. ECF", ColunaProduto::AliqEcf},    {"Código 1", ColunaProduto::Codigo1},
    {"Código 2", ColunaProduto::Codigo2},
};

// One box of the editor: campo is the field name passed to FieldByName, rotulo the label also
// handed to the field checks, nome the Qt object name.
struct CampoEditor {
    const char* campo;
    const char* rotulo;
    const char* nome;
};
// The order sets the rows of the form and also the order in which ConferirEditor checks them, so
// the first refused number from the top stops the save. editor_ keeps the campo pointers, which
// stay valid because they point to string literals.
constexpr CampoEditor kEditor[] = {
    {"CODIGO1", "Código 1", "DBEdtCodigo1"},
    {"CODIGO2", "Código 2", "DBEdtCodigo2"},
    {"NOME", "Nome", "DBEdtNome"},
    {"UNIDADE", "Unidade", "DBEdtUnidade"},
    {"PRCO_VSTA", "Preço à vista", "DBEdtPrecoVista"},
    {"PRCO_PRZO", "Preço à prazo", "DBEdtPrecoPrazo"},
    {"ALIQ_ECF", "Alíq. ECF", "DBEdtAliqEcf"},
};

// Linear search by content, not by pointer; a field that is not in kEditor gets an empty label.
const char* Rotulo(const std::string& campo) {
    for (const CampoEditor& c : kEditor)
        if (campo == c.campo) return c.rotulo;
    return "";
}

// Picks the fields that MostrarRegistro formats with two decimals. ALIQ_ECF is numeric-looking but
// is not among them, so it is shown as the table's own text.
bool EhPreco(const std::string& campo) {
    return campo == "PRCO_VSTA" || campo == "PRCO_PRZO";
}

// The symbols are what the eye reads; the purpose is the button's name and hint.
struct BotaoNavegador {
    const char* nome;
    const char* texto;
    const char* proposito;
    TFrmPrecos::Operacao operacao;
};
// Buttons are created from left to right in this order, and each one carries the operation that
// its click hands to Navegar.
constexpr BotaoNavegador kNavegador[] = {
    {"BtnPrimeiro", "|<", "Primeiro registro", TFrmPrecos::Operacao::Primeiro},
    {"BtnAnterior", "<", "Registro anterior", TFrmPrecos::Operacao::Anterior},
    {"BtnProximo", ">", "Próximo registro", TFrmPrecos::Operacao::Proximo},
    {"BtnUltimo", ">|", "Último registro", TFrmPrecos::Operacao::Ultimo},
    {"BtnInserir", "+", "Inserir registro", TFrmPrecos::Operacao::Inserir},
    {"BtnExcluir", "-", "Excluir registro", TFrmPrecos::Operacao::Excluir},
    {"BtnEditar", "Editar", "Editar registro", TFrmPrecos::Operacao::Editar},
    {"BtnPost", "✓", "Gravar registro", TFrmPrecos::Operacao::Gravar},
    {"BtnCancelar", "✗", "Cancelar edição", TFrmPrecos::Operacao::Cancelar},
};

}  // namespace

// The window lives on the stack, so its search and its widgets go away as soon as the modal
// display returns.
void AbrirFrmPrecos(TDM1& dm, UIServices& ui, const MonotonicClock& relogio, QWidget* parent) {
    TFrmPrecos janela(dm, ui, relogio, parent);
    ExibirModal(janela);
}

TFrmPrecos::TFrmPrecos(TDM1& dm, UIServices& ui, const MonotonicClock& relogio, QWidget* parent)
    : QDialog(parent), dm_(dm), ui_(ui), pesquisa_(dm.ABSDatabase1, relogio) {
    setObjectName("FrmPrecos");
    setWindowTitle("Preços");
    setModal(true);
    // Closing this window must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);

    EdtNomeProduto = new QLineEdit(this);
    EdtNomeProduto->setObjectName("EdtNomeProduto");
    // The filter is what gives the search field its F1 and its row-moving keys, and what selects
    // its text when it gains focus.
    EdtNomeProduto->installEventFilter(this);
    RdBttnQualquerParte = new QRadioButton("&Qualquer parte do nome", this);
    RdBttnQualquerParte->setObjectName("RdBttnQualquerParte");
    RdBttnInicio = new QRadioButton("&Início do nome", this);
    RdBttnInicio->setObjectName("RdBttnInicio");
    // Checked before toggled is connected: Pesquisar uses modelo_ and DBGrdProdutos, which are
    // only created further down.
    RdBttnQualquerParte->setChecked(true);
    connect(EdtNomeProduto, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
    // Switching modes makes both buttons emit toggled, one off and one on. Reacting only to the
    // one that became checked gives a single search per switch.
    for (QRadioButton* modo : {RdBttnQualquerParte, RdBttnInicio})
        connect(modo, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) Pesquisar();
        });

    auto* busca = new QHBoxLayout;
    auto* rotuloBusca = new QLabel("Pesquisa por nome do produto", this);
    rotuloBusca->setBuddy(EdtNomeProduto);
    busca->addWidget(rotuloBusca);
    busca->addWidget(EdtNomeProduto, 1);
    busca->addWidget(new QLabel("PESQUISAR POR:", this));
    busca->addWidget(RdBttnQualquerParte);
    busca->addWidget(RdBttnInicio);

    auto* editor = new QFormLayout;
    for (const CampoEditor& c : kEditor) {
        auto* e = new QLineEdit(this);
        e->setObjectName(c.nome);
        // The editor boxes share the filter too, so Home, End, PgUp and PgDn typed in them move
        // the grid's row instead of the text cursor.
        e->installEventFilter(this);
        editor->addRow(c.rotulo, e);
        editor_.emplace_back(c.campo, e);
        // Kept apart from editor_ because EditarSelecionado puts the focus straight on the cash
        // price.
        if (std::string(c.campo) == "PRCO_VSTA") DBEdtPrecoVista = e;
    }

    auto* navegador = new QHBoxLayout;
    for (const BotaoNavegador& b : kNavegador) {
        auto* botao = new QPushButton(QString::fromUtf8(b.texto), this);
        botao->setObjectName(b.nome);
        botao->setAccessibleName(QString::fromUtf8(b.proposito));
        botao->setToolTip(QString::fromUtf8(b.proposito));
        // Push buttons in a QDialog are auto-default, so without this Enter in a line edit could
        // click one of them, deletion included.
        botao->setAutoDefault(false);
        Operacao operacao = b.operacao;
        connect(botao, &QPushButton::clicked, this,
                [this, operacao] { ExecutarPasso(ui_, [&] { Navegar(operacao); }); });
        navegador->addWidget(botao);
    }
    auto* gravar = new QPushButton("&Gravar", this);
    gravar->setObjectName("BtnGravar");
    gravar->setAutoDefault(false);
    connect(gravar, &QPushButton::clicked, this,
            [this] { ExecutarPasso(ui_, [this] { Gravar(); }); });
    navegador->addStretch();
    navegador->addWidget(gravar);

    modelo_ = new TModeloProdutos(pesquisa_, kColunas, this);
    DBGrdProdutos = CriarGradeProdutos(this, modelo_);
    // With the filter on the grid as well, the movement keys do the same thing wherever the focus
    // is among the watched widgets.
    DBGrdProdutos->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addLayout(editor);
    layout->addLayout(navegador);
    layout->addWidget(DBGrdProdutos, 1);
    layout->addWidget(new QLabel(kAjuda, this));
    resize(900, 620);
}

TFrmPrecos::~TFrmPrecos() = default;

// Restores the saved search mode, opens the product table and fills the editor with its current
// row. Setting the mode runs a search only when it differs from the button already checked,
// because toggled is emitted on changes alone.
void TFrmPrecos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    (PesquisaEmQualquerParte(dm_.Ini()) ? RdBttnQualquerParte : RdBttnInicio)->setChecked(true);
    ExecutarPasso(ui_, [this] {
        dm_.TbProdutos.Open();
        MostrarRegistro();
    });
    EdtNomeProduto->setFocus();
}

// Stores the search mode for the next opening and drops a row still in edit or insert, so leaving
// the window never posts unfinished typing.
void TFrmPrecos::done(int result) {
    GravarPesquisaEmQualquerParte(dm_.Ini(), RdBttnQualquerParte->isChecked());
    if (dm_.TbProdutos.Active() && dm_.TbProdutos.State() != TDataSetState::dsBrowse)
        dm_.TbProdutos.Cancel();
    QDialog::done(result);
}

// Runs on each change of the search text or mode. The former result is closed first, and a search
// that raises leaves an empty grid without a message, so typing is not interrupted. The model is
// reloaded in both cases, and row 0 is selected so that F1 has a row to work on.
void TFrmPrecos::Pesquisar() {
    pesquisa_.Fechar();
    try {
        pesquisa_.Abrir(EdtNomeProduto->text().toStdString(), RdBttnQualquerParte->isChecked());
    } catch (const std::exception&) {
        pesquisa_.Fechar();  // the grid stays empty
    }
    modelo_->Recarregar();
    if (pesquisa_.Carregadas() > 0) DBGrdProdutos->selectRow(0);
}

// Fills the boxes from the current row of TbProdutos, or empties them when the table is closed or
// has no rows. Whatever was typed and not saved is overwritten.
void TFrmPrecos::MostrarRegistro() {
    TTable& pr = dm_.TbProdutos;
    for (auto& [campo, edit] : editor_) {
        if (!pr.Active() || pr.IsEmpty())
            edit->clear();
        else if (EhPreco(campo))  // money reads with its two decimals: "18,50"
            edit->setText(Q(FormatFloat("0.00", pr.FieldByName(campo).AsFloat())));
        else
            edit->setText(Q(pr.FieldByName(campo).AsString()));
        // From here on only the operator's typing marks the box as changed, which is what
        // GravarRegistro and LerEditor look at.
        edit->setModified(false);
    }
}

// Checks the changed boxes, or all of them when inserting, before anything is written to the row.
// Numeric fields are those for which LimiteNumerico gives a limit; the first one refused ends the
// check. Text fields cannot refuse the save.
bool TFrmPrecos::ConferirEditor() {
    const bool inserindo = dm_.TbProdutos.State() == TDataSetState::dsInsert;
    for (auto& [campo, edit] : editor_) {
        if (!edit->isModified() && !inserindo) continue;
        if (!LimiteNumerico(campo))
            LerCampoTexto(ui_, *edit, Rotulo(campo), campo);
        else if (!LerCampoNumerico(ui_, *edit, Rotulo(campo), campo))
            return false;
    }
    return true;
}

// Copies the boxes into the row, which must already be in edit or insert. Untouched boxes are
// skipped in edit. When inserting, an empty box leaves its field unassigned, whereas in edit a box
// the operator emptied is still written.
void TFrmPrecos::LerEditor() {
    TTable& pr = dm_.TbProdutos;
    for (auto& [campo, edit] : editor_)
        if (edit->isModified() || pr.State() == TDataSetState::dsInsert)
            if (!(pr.State() == TDataSetState::dsInsert && edit->text().isEmpty())) {
                const std::string texto = edit->text().toStdString();
                if (LimiteNumerico(campo))  // already checked by ConferirEditor
                    pr.FieldByName(campo).SetAsFloat(LerNumeroCampo(Rotulo(campo), campo, texto));
                else
                    pr.FieldByName(campo).SetAsString(texto);
            }
}

// Saves whatever is pending. A price typed over a browsed row counts as a change and puts the row
// in edit here, so pressing Editar first is not required. With nothing changed and no edit open it
// returns true without posting.
bool TFrmPrecos::GravarRegistro() {
    TTable& pr = dm_.TbProdutos;
    bool mudou = false;
    for (auto& [campo, edit] : editor_) mudou = mudou || edit->isModified();
    if (pr.State() == TDataSetState::dsBrowse && mudou) pr.Edit();
    if (pr.State() == TDataSetState::dsBrowse) return true;
    // A refused number keeps the row in edit and its field's focus.
    if (!ConferirEditor()) return false;
    // Runs only after the whole editor passed, so a refused number never leaves the row half
    // filled.
    LerEditor();
    pr.Post();
    MostrarRegistro();
    RecarregarGrade();
    return true;
}

void TFrmPrecos::RecarregarGrade() {
    // The grid shows what was just stored, on the row the operator was on.
    const int linha = DBGrdProdutos->currentIndex().row();
    Pesquisar();
    const int carregadas = static_cast<int>(pesquisa_.Carregadas());
    if (linha > 0 && carregadas > 0) DBGrdProdutos->selectRow(std::min(linha, carregadas - 1));
}

// Runs one navigator operation on TbProdutos. The moves, Inserir and Cancelar call Cancel, so a
// row in edit or insert is discarded, not saved. Except where a case returns early, the editor is
// refilled at the end.
void TFrmPrecos::Navegar(Operacao operacao) {
    TTable& pr = dm_.TbProdutos;
    pr.Open();
    switch (operacao) {
        case Operacao::Primeiro:
            pr.Cancel();
            pr.First();
            break;
        case Operacao::Anterior:
            pr.Cancel();
            pr.Prior();
            break;
        case Operacao::Proximo:
            pr.Cancel();
            pr.Next();
            break;
        case Operacao::Ultimo:
            pr.Cancel();
            pr.Last();
            break;
        case Operacao::Inserir:
            pr.Cancel();
            pr.Append();
            break;
        case Operacao::Excluir:
            // Any answer but OK leaves the table and the boxes untouched.
            if (ui_.MessageBox(kConfirmaExclusao, MsgIcon::Confirmation, MsgButtons::OKCancel) !=
                MsgAnswer::OK)
                return;
            pr.Delete();
            MostrarRegistro();
            RecarregarGrade();
            return;
        case Operacao::Editar:
            pr.Edit();
            break;
        case Operacao::Gravar:
            // Returning here skips MostrarRegistro below, which would wipe the refused text the
            // operator has to correct.
            if (!GravarRegistro()) return;
            break;
        case Operacao::Cancelar:
            pr.Cancel();
            break;
    }
    MostrarRegistro();
}

// The focus goes back to the search only after a successful save; a refusal leaves it on the field
// to correct.
void TFrmPrecos::Gravar() {
    if (GravarRegistro()) EdtNomeProduto->setFocus();
}

// Takes the grid's current row, finds the same product in TbProdutos by CODIGO1 and opens it for
// editing with the cash price selected, ready to be typed over. With no result, or when the
// product is no longer found, nothing happens.
void TFrmPrecos::EditarSelecionado() {
    TTable& pr = dm_.TbProdutos;
    if (!pr.Active() || !pesquisa_.Aberta() || pesquisa_.Carregadas() == 0) return;
    // currentIndex().row() is -1 when the grid has no current row; the first row is used then.
    int linha = std::max(0, DBGrdProdutos->currentIndex().row());
    if (!pr.Locate("CODIGO1", pesquisa_.Linha(linha).CODIGO1)) return;
    pr.Edit();
    MostrarRegistro();
    DBEdtPrecoVista->setFocus();
    DBEdtPrecoVista->selectAll();
}

// Handles the keys of the search field, the editor boxes and the grid in one place. F1 counts only
// in the search field, while the movement keys act on the grid from any watched widget. Returning
// true consumes the key.
bool TFrmPrecos::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == EdtNomeProduto &&
        !EdtNomeProduto->text().isEmpty()) {
        // After the line edit's own handling, which may place the cursor instead.
        QTimer::singleShot(0, EdtNomeProduto, [this] { EdtNomeProduto->selectAll(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    int key = static_cast<QKeyEvent*>(event)->key();
    bool f1 = key == Qt::Key_F1 && watched == EdtNomeProduto;
    bool mover = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
                 key == Qt::Key_PageDown;
    if (!f1 && !mover) return QDialog::eventFilter(watched, event);
    // Qt asks with ShortcutOverride before it tries shortcuts; accepting it makes the key arrive
    // as an ordinary KeyPress, which is handled below.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    ExecutarPasso(ui_, [&] {
        if (f1) return EditarSelecionado();
        if (!pesquisa_.Aberta() || pesquisa_.Carregadas() == 0) return;
        int linha = std::max(0, DBGrdProdutos->currentIndex().row());
        if (key == Qt::Key_Home) linha = 0;
        if (key == Qt::Key_PageUp) linha = std::max(0, linha - 1);
        if (key == Qt::Key_PageDown) {
            // Asks for more rows before the limit below is applied. With 50 rows loaded and row 49
            // current, the move reaches row 50 if more came in, and stays on 49 otherwise.
            if (linha + 1 >= pesquisa_.Carregadas()) modelo_->fetchMore({});
            linha = std::min(pesquisa_.Carregadas() - 1, linha + 1);
        }
        if (key == Qt::Key_End) {
            // The last row exists only once the whole result is loaded, and the model must learn
            // of the new rows before one of them can be selected.
            pesquisa_.CarregarTudo();
            modelo_->Recarregar();
            linha = pesquisa_.Carregadas() - 1;
        }
        DBGrdProdutos->selectRow(linha);
    });
    return true;
}

}  // namespace zorv
