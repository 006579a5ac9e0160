/*
 * Turns the text typed in the name field into a live product search and uses the same fields to
 * register or alter a product. pesquisa_ holds the result rows, modelo_ shows them in the grid,
 * and LinhaAtual picks the row that selecting, altering and deleting work on. Closing or reopening
 * pesquisa_ must be followed by modelo_->Recarregar, so the grid follows the rows. Setting the
 * name field starts Pesquisar through textChanged, so a row needed afterwards has to be copied
 * first. A confirmed registration reopens the search on the exact product and goes through
 * Selecionar, the path F1 uses.
 */
#include "ui/frm_pesquisa_produtos.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "configuracao/secao_config.h"
#include "core/number_format.h"
#include "core/ui_services.h"
#include "dados/dm1.h"
#include "ui/conferir_campo.h"
#include "ui/executar_passo.h"
#include "ui/modelo_produtos.h"
#include "ui/rastreador_foco.h"

namespace zorv {
namespace {

// Both conversions, here and in S, treat std::string as UTF-8, so accented names keep their
// letters between the fields and the data layer.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// Keep this in step with eventFilter, which acts on these keys. Esc is absent there because
// QDialog itself rejects the window on it.
constexpr char kAjuda[] =
    "F1= Selecionar     F3= Alterar     Ctrl+Del= Apagar     Esc= Sair     Home= Primeiro     "
    "PgUp= Anterior     PgDn= Próximo     End= Último";
constexpr char kItemVerificar[] =
    "Verificar se todos os produtos possuem alíquotas com índices cadastrados na impressora "
    "fiscal";

const std::vector<ColunaGrade> kColunas = {
    {"Nome", ColunaProduto::Nome},         {"Unid.", ColunaProduto::Unidade},
    {"À vista", ColunaProduto::Vista},     {"À prazo", ColunaProduto::Prazo},
    {"Código 1", ColunaProduto::Codigo1},  {"Código 2", ColunaProduto::Codigo2},
    {"Alíq. ECF", ColunaProduto::AliqEcf}, {"Alíq. Icms", ColunaProduto::AliqIcms},
};

}  // namespace

// The signals are connected only after the controls have their initial values and the model
// exists, so building the window starts no search. settings_, formatoPreco_ and aliquotas_ are
// references: a change made to them outside is seen at the next use.
TFrmPesquisaProdutos::TFrmPesquisaProdutos(TDM1& dm, UIServices& ui,
                                           const MonotonicClock& relogio,
                                           const TMainSettings& settings,
                                           const std::string& formatoPreco,
                                           TAliquotasVenda& aliquotas,
                                           LerAliquotasImpressora lerAliquotas, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      ui_(ui),
      settings_(settings),
      formatoPreco_(formatoPreco),
      aliquotas_(aliquotas),
      lerAliquotas_(std::move(lerAliquotas)),
      pesquisa_(dm.ABSDatabase1, relogio) {
    setObjectName("FrmPesquisaProdutos");
    setWindowTitle("Pesquisa/Cadastro de Produtos");
    setModal(true);
    // Without this, Qt would count this dialog among the windows whose closing can end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The event filter gives each field the window's keys (F1, F3, Home and the others) while it
    // has the focus.
    auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->installEventFilter(this);
        return e;
    };
    RdBttnQualquerParte = new QRadioButton("&Qualquer parte do nome", this);
    RdBttnQualquerParte->setObjectName("RdBttnQualquerParte");
    RdBttnInicio = new QRadioButton("&Início do nome", this);
    RdBttnInicio->setObjectName("RdBttnInicio");
    RdBttnQualquerParte->setChecked(true);
    EdtNomeProduto = edit("EdtNomeProduto");
    EdtCodigo1 = edit("EdtCodigo1");
    EdtCodigo2 = edit("EdtCodigo2");
    EdtUndd = edit("EdtUndd");
    CmbBxAliqPadr = new QComboBox(this);
    CmbBxAliqPadr->setObjectName("CmbBxAliqPadr");
    CmbBxAliqPadr->setEditable(true);
    for (const std::string& entrada : ListaAliquotasSemImpressora())
        CmbBxAliqPadr->addItem(Q(entrada));
    // Set after the list is filled, because the first item added to an empty combo box becomes the
    // current one and puts its own text in the edit line.
    CmbBxAliqPadr->setEditText("II- Isento");
    CmbBxAliqPadr->lineEdit()->setAccessibleName(QString::fromUtf8("Alíq. ECF"));
    CmbBxAliqPadr->installEventFilter(this);
    EdtPrecoVista = edit("EdtPrecoVista");
    EdtPrecoPrazo = edit("EdtPrecoPrazo");
    EdtAliqIcms = edit("EdtAliqIcms");
    LbelAviso = new QLabel("Itens cadastrados", this);
    LbelAviso->setObjectName("LbelAviso");
    LbelAviso->setAlignment(Qt::AlignCenter);

    modelo_ = new TModeloProdutos(pesquisa_, kColunas, this);
    DBGrdProdutos = CriarGradeProdutos(this, modelo_);
    DBGrdProdutos->horizontalHeader()->setStretchLastSection(true);
    DBGrdProdutos->installEventFilter(this);

    BttnCadastrar = new QPushButton("Cadastrar", this);
    BttnCadastrar->setObjectName("BttnCadastrar");
    // A QPushButton inside a QDialog is autoDefault unless told otherwise, and Enter in a text
    // field would then press it. Here Enter must not start a registration or a selection.
    BttnCadastrar->setAutoDefault(false);
    BttnSelecionar = new QPushButton("Selecionar", this);
    BttnSelecionar->setObjectName("BttnSelecionar");
    BttnSelecionar->setAutoDefault(false);
    // Hidden until AoSair finds that the name typed is exactly the current row's.
    BttnSelecionar->hide();
    connect(BttnCadastrar, &QPushButton::clicked, this,
            [this] { ExecutarPasso(ui_, [this] { Cadastrar(); }); });
    connect(BttnSelecionar, &QPushButton::clicked, this,
            [this] { ExecutarPasso(ui_, [this] { Selecionar(); }); });
    connect(EdtNomeProduto, &QLineEdit::textChanged, this,
            [this] { ExecutarPasso(ui_, [this] { Pesquisar(); }); });
    // Changing the mode toggles both radio buttons, one off and one on. Testing marcado makes that
    // a single search, run by the button that became checked.
    for (QRadioButton* modo : {RdBttnQualquerParte, RdBttnInicio})
        connect(modo, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) ExecutarPasso(ui_, [this] { Pesquisar(); });
        });

    auto* modos = new QHBoxLayout;
    modos->addWidget(new QLabel("PESQUISAR POR:", this));
    modos->addWidget(RdBttnQualquerParte);
    modos->addWidget(RdBttnInicio);
    modos->addStretch();

    auto* campos = new QGridLayout;
    // Puts the label on the given row and its field on the row below, so label rows go 0, 2, 4.
    // "Preço à vista" at row 4 has its field at row 5, the row where "Cadastrar" stands in column
    // 3.
    auto rotulo = [&](const char* texto, QWidget* campo, int linha, int coluna) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(campo);
        campos->addWidget(l, linha, coluna);
        campos->addWidget(campo, linha + 1, coluna);
    };
    rotulo("Nome Produto", EdtNomeProduto, 0, 0);
    campos->addWidget(EdtNomeProduto, 1, 0, 1, 4);
    rotulo("Código 1", EdtCodigo1, 2, 0);
    rotulo("Código 2", EdtCodigo2, 2, 1);
    rotulo("Unidade", EdtUndd, 2, 2);
    rotulo("Alíq. ECF", CmbBxAliqPadr, 2, 3);
    rotulo("Preço à vista", EdtPrecoVista, 4, 0);
    rotulo("Preço à prazo", EdtPrecoPrazo, 4, 1);
    rotulo("Alíq. Icms", EdtAliqIcms, 4, 2);
    campos->addWidget(BttnCadastrar, 5, 3);

    auto* rodape = new QHBoxLayout;
    auto* ajuda = new QLabel(kAjuda, this);
    ajuda->setObjectName("LbelAjuda");
    rodape->addWidget(ajuda, 1);
    rodape->addWidget(BttnSelecionar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modos);
    layout->addLayout(campos);
    layout->addWidget(LbelAviso);
    layout->addWidget(DBGrdProdutos, 1);
    layout->addLayout(rodape);
    resize(900, 600);

    // Created last, since its callbacks compare the focused widget with the control pointers,
    // which have no value before the lines above assign them.
    foco_ = new TRastreadorFoco(this);
    foco_->AoSair = [this](QWidget* anterior, QWidget* atual) { AoSair(anterior, atual); };
    foco_->AoEntrar = [this](QWidget* atual) { AoEntrar(atual); };
}

TFrmPesquisaProdutos::~TFrmPesquisaProdutos() = default;

void TFrmPesquisaProdutos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ExecutarPasso(ui_, [this] { FormShow(); });
}

// Runs at each showing, since the window is kept between uses. Checking a radio button that was
// not checked yet fires toggled and so repeats the search; if the saved mode is already the
// current one, nothing is searched. The prices are rewritten with formatoPreco_ as it stands now.
void TFrmPesquisaProdutos::FormShow() {
    (PesquisaEmQualquerParte(dm_.Ini()) ? RdBttnQualquerParte : RdBttnInicio)->setChecked(true);
    EdtNomeProduto->setFocus();
    // A text that is no number stays as typed, for the registration to refuse with its message.
    double valor = 0;
    for (QLineEdit* preco : {EdtPrecoVista, EdtPrecoPrazo})
        if (!preco->text().isEmpty() && TryStrToFloat(S(preco->text()), valor))
            preco->setText(Q(FormatFloat(formatoPreco_, valor)));
    CarregarAliquotasImpressora();
}

// The printer's aliquots, read at most once per run; without a printer the design list stays.
void TFrmPesquisaProdutos::CarregarAliquotasImpressora() {
    if (!settings_.UtilizaImpressoraFiscal || aliquotas_.Carregadas || !lerAliquotas_) return;
    // Marked first: a failed reading is not retried at every showing.
    aliquotas_.Carregadas = true;
    const std::vector<AliquotaImpressora> aliquotas = lerAliquotas_();
    // The operator's text is kept aside because clear() also empties the edit line and the first
    // addItem replaces it. The printer was read before this point, so a reading that raises leaves
    // the old list untouched.
    QString texto = CmbBxAliqPadr->currentText();
    CmbBxAliqPadr->clear();
    for (const std::string& entrada : ListaAliquotasImpressora(aliquotas))
        CmbBxAliqPadr->addItem(Q(entrada));
    CmbBxAliqPadr->setEditText(texto);
}

// accept() and reject() both end here, so the search mode is saved whether a product was chosen or
// the window was dismissed. FormShow reads it back.
void TFrmPesquisaProdutos::done(int result) {
    GravarPesquisaEmQualquerParte(dm_.Ini(), RdBttnQualquerParte->isChecked());
    QDialog::done(result);
}

void TFrmPesquisaProdutos::Aviso(const std::string& texto) {
    LbelAviso->setText(Q(texto));
}

// The model is reloaded before the selection, as selectRow needs the new rows to be in it. An
// empty result selects nothing.
void TFrmPesquisaProdutos::MostrarResultado() {
    modelo_->Recarregar();
    if (pesquisa_.Carregadas() > 0) DBGrdProdutos->selectRow(0);
}

// Returns -1 when there is no row to act on, so callers test Aberta and Carregadas before passing
// the result to pesquisa_.Linha. With rows loaded but none current in the grid, the first row
// counts as the current one.
int TFrmPesquisaProdutos::LinhaAtual() const {
    if (!pesquisa_.Aberta() || pesquisa_.Carregadas() == 0) return -1;
    int linha = DBGrdProdutos->currentIndex().row();
    return linha < 0 ? 0 : linha;
}

// The old result is closed and the grid emptied before anything else, so an empty name ends with
// an empty list.
void TFrmPesquisaProdutos::Pesquisar() {
    pesquisa_.Fechar();
    modelo_->Recarregar();
    if (EdtNomeProduto->text().isEmpty()) return;
    try {
        pesquisa_.Abrir(S(EdtNomeProduto->text()), RdBttnQualquerParte->isChecked());
        // Only the partial-search notice is withdrawn by a complete search. Another notice, such
        // as a failed deletion reported just before Apagar calls this, stays on the screen.
        if (pesquisa_.Parcial())
            Aviso(kMsgPesquisaParcial);
        else if (LbelAviso->text() == QString::fromUtf8(kMsgPesquisaParcial))
            Aviso("");
    } catch (const std::exception&) {
        // Closing after a failure keeps a half-opened search from being shown or selected from.
        pesquisa_.Fechar();
        Aviso(kMsgPesquisaNaoExecutada);
    }
    MostrarResultado();
}

// The numbers are read first and the first one refused ends the reading, so the operator gets one
// message at a time. Each table entry points at the member of d it fills, which ties the field,
// its label and its column to one value.
std::optional<DadosProduto> TFrmPesquisaProdutos::Campos() {
    DadosProduto d;
    const struct {
        QLineEdit* campo;
        const char* rotulo;
        const char* coluna;
        double* valor;
    } numeros[] = {
        {EdtPrecoVista, "Preço à vista", "PRCO_VSTA", &d.PRCO_VSTA},
        {EdtPrecoPrazo, "Preço à prazo", "PRCO_PRZO", &d.PRCO_PRZO},
        {EdtAliqIcms, "Alíq. Icms", "ALIQ_ICMS", &d.ALIQ_ICMS},
    };
    for (const auto& n : numeros) {
        const std::optional<double> valor = LerCampoNumerico(ui_, *n.campo, n.rotulo, n.coluna);
        if (!valor) return std::nullopt;
        *n.valor = *valor;
    }
    d.NOME = LerCampoTexto(ui_, *EdtNomeProduto, "Nome Produto", "NOME");
    d.CODIGO1 = LerCampoTexto(ui_, *EdtCodigo1, "Código 1", "CODIGO1");
    d.CODIGO2 = LerCampoTexto(ui_, *EdtCodigo2, "Código 2", "CODIGO2");
    d.UNIDADE = LerCampoTexto(ui_, *EdtUndd, "Unidade", "UNIDADE");
    d.ALIQ_ECF = LerCampoTexto(ui_, *CmbBxAliqPadr->lineEdit(), "Alíq. ECF", "ALIQ_ECF");
    return d;
}

// The next codes are prepared even when the field is filled, but a code already there, typed or
// brought by F3, is not replaced.
void TFrmPesquisaProdutos::PreencherCodigo1() {
    dm_.PrepararProximosCodigos();
    if (EdtCodigo1->text().isEmpty()) EdtCodigo1->setText(Q(dm_.CalcularCodigo()));
}

void TFrmPesquisaProdutos::Cadastrar() {
    // A product typed without ever passing through "Código 1" (by the mouse) gets its code
    // here, as leaving the field would have given it; otherwise the confirmed registration
    // would store nothing.
    if (!EdtNomeProduto->text().isEmpty() && EdtCodigo1->text().isEmpty()) PreencherCodigo1();
    if (EdtNomeProduto->text().isEmpty()) return;
    // A number refused keeps its field's focus and stores nothing; long texts are cut.
    const std::optional<DadosProduto> campos = Campos();
    if (!campos) return;
    const DadosProduto& dados = *campos;
    // Nothing has been changed up to this question: any answer but Yes leaves the fields, the
    // search and the alteration mode as they were.
    if (ui_.MessageBox(PerguntaCadastro(dados, alteracao_), MsgIcon::Confirmation,
                       MsgButtons::YesCancel) != MsgAnswer::Yes)
        return;
    std::vector<std::string> lista;
    for (int i = 0; i < CmbBxAliqPadr->count(); ++i) lista.push_back(S(CmbBxAliqPadr->itemText(i)));
    // The valid indexes are taken from the combo box list, the printer's or the design one, the
    // first time they are needed. aliquotas_ lives outside the window, so later registrations
    // reuse them.
    if (aliquotas_.Indices.empty()) aliquotas_.Indices = IndicesDaLista(lista);
    if (!IndiceAliquotaValido(dados.ALIQ_ECF, aliquotas_.Indices)) {
        ui_.MessageBox(kMsgIndiceInexistente, MsgIcon::Information, MsgButtons::OK);
        return;
    }
    pesquisa_.Fechar();
    modelo_->Recarregar();
    if (!dados.NOME.empty() && !dados.CODIGO1.empty()) {
        try {
            GravarProduto(dm_, dados, alteracao_);
            // Reached only if GravarProduto did not raise, so a failed write keeps the window in
            // alteration mode.
            alteracao_ = false;
        } catch (const std::exception&) {
            Aviso(kMsgNaoCadastrou);
        }
    }
    try {
        // Searching by the exact name and both codes, not by the typed text, makes the stored
        // product the row that Selecionar hands over below. If this search raises, it is closed
        // and Selecionar returns at once, leaving the window open with the notice.
        pesquisa_.AbrirExato(dados.NOME, dados.CODIGO1, dados.CODIGO2);
    } catch (const std::exception&) {
        pesquisa_.Fechar();
        Aviso(kMsgPesquisaNaoExecutada);
    }
    MostrarResultado();
    Selecionar();
}

void TFrmPesquisaProdutos::Selecionar() {
    if (!pesquisa_.Aberta()) return;
    if (pesquisa_.Carregadas() == 0) return Aviso(kMsgNenhumProduto);
    // Copied before the signal and the clearing: emptying the name field runs Pesquisar, which
    // closes the search the row came from.
    const LinhaProduto linha = pesquisa_.Linha(LinhaAtual());
    emit ProdutoEscolhido(linha);
    EdtNomeProduto->clear();
    LimparCampos();
    accept();
}

// Clearing a filled name also empties the grid, through textChanged and Pesquisar. The numeric
// fields get a formatted zero instead of an empty text.
void TFrmPesquisaProdutos::LimparCampos() {
    for (QLineEdit* campo : {EdtNomeProduto, EdtCodigo1, EdtCodigo2, EdtUndd}) campo->clear();
    CmbBxAliqPadr->setEditText("");
    EdtPrecoVista->setText(Q(FormatFloat(formatoPreco_, 0)));
    EdtPrecoPrazo->setText(Q(FormatFloat(formatoPreco_, 0)));
    EdtAliqIcms->setText(Q(FormatFloat(",0.000", 0)));
}

void TFrmPesquisaProdutos::Alterar() {
    if (!pesquisa_.Aberta()) return;
    if (pesquisa_.Carregadas() == 0) return;
    alteracao_ = true;
    // The row must be a copy, because the first setText below may start a new search and close the
    // result while the remaining fields are still to be filled. From here until a successful
    // write, Cadastrar asks and stores as an alteration.
    const LinhaProduto linha = pesquisa_.Linha(LinhaAtual());
    EdtNomeProduto->setText(Q(linha.NOME));  // searches again for that name
    EdtUndd->setText(Q(linha.UNIDADE));
    EdtCodigo1->setText(Q(linha.CODIGO1));
    EdtCodigo2->setText(Q(linha.CODIGO2));
    CmbBxAliqPadr->setEditText(Q(linha.ALIQ_ECF));
    EdtPrecoVista->setText(Q(FormatFloat(formatoPreco_, linha.PRCO_VSTA)));
    EdtPrecoPrazo->setText(Q(FormatFloat(formatoPreco_, linha.PRCO_PRZO)));
    EdtAliqIcms->setText(Q(FormatFloat(",0.000", linha.ALIQ_ICMS)));
}

// Deletes by name and both codes, taken from a copy of the row because the search is closed before
// the deletion. A row without a name is left alone. The final Pesquisar repeats the typed search,
// so the list is rebuilt whether the deletion succeeded or not.
void TFrmPesquisaProdutos::Apagar() {
    if (!pesquisa_.Aberta()) return;
    if (pesquisa_.Carregadas() == 0) return Aviso(kMsgNenhumProduto);
    const LinhaProduto linha = pesquisa_.Linha(LinhaAtual());
    if (ui_.MessageBox(PerguntaExclusao(linha), MsgIcon::Confirmation, MsgButtons::YesCancel) !=
        MsgAnswer::Yes)
        return;
    if (linha.NOME.empty()) return;
    pesquisa_.Fechar();
    modelo_->Recarregar();
    try {
        dm_.ApagarProduto(linha.NOME, linha.CODIGO1, linha.CODIGO2);
    } catch (const std::exception&) {
        Aviso(kMsgRegistroNaoApagado);
    }
    Pesquisar();
}

void TFrmPesquisaProdutos::VerificarIndices() {
    std::vector<LinhaProduto> linhas;
    if (pesquisa_.Aberta()) {
        // Rows are loaded in parts as the grid needs them, so the rest is brought in first;
        // otherwise only the loaded part would be checked. With no search open, the check receives
        // an empty list.
        pesquisa_.CarregarTudo();
        modelo_->Recarregar();
        linhas = pesquisa_.Linhas();
    }
    ui_.MessageBox(VerificarIndicesProdutos(linhas, aliquotas_.Indices), MsgIcon::Information,
                   MsgButtons::OK);
}

void TFrmPesquisaProdutos::Mover(int tecla) {
    if (!pesquisa_.Aberta() || pesquisa_.Carregadas() == 0) return;
    int linha = LinhaAtual();
    switch (tecla) {
        case Qt::Key_Home:
            linha = 0;
            break;
        case Qt::Key_PageUp:
            linha = std::max(0, linha - 1);
            break;
        case Qt::Key_PageDown:
            // On the last loaded row more rows are asked for before the move, and the result is
            // then limited to what exists. With 50 rows loaded and the current one at 49, new rows
            // allow a move to 50; if none come, the selection stays at 49.
            if (linha + 1 >= pesquisa_.Carregadas()) modelo_->fetchMore({});
            linha = std::min(pesquisa_.Carregadas() - 1, linha + 1);
            break;
        case Qt::Key_End:
            // The true last row is known only once the whole result is loaded.
            pesquisa_.CarregarTudo();
            modelo_->Recarregar();
            linha = pesquisa_.Carregadas() - 1;
            break;
    }
    DBGrdProdutos->selectRow(linha);
}

void TFrmPesquisaProdutos::AoSair(QWidget* anterior, QWidget* atual) {
    ExecutarPasso(ui_, [&] {
        if (anterior == EdtNomeProduto) {
            // The test order matters: Linha is reached only when the search is open and has rows,
            // so it never receives -1. The match is exact, so typing "Arroz" with "Arroz branco"
            // as the current row keeps the button hidden.
            bool mostra = pesquisa_.Aberta() && pesquisa_.Carregadas() > 0 &&
                          pesquisa_.Linha(LinhaAtual()).NOME == S(EdtNomeProduto->text());
            BttnSelecionar->setVisible(mostra);
        } else if (anterior == EdtCodigo1) {
            PreencherCodigo1();
        } else if (anterior == EdtPrecoPrazo) {
            // In an alteration, leaving this price goes straight to "Cadastrar", passing over the
            // field that follows. The test on atual avoids moving the focus when it is already
            // there.
            if (alteracao_ && atual != BttnCadastrar) BttnCadastrar->setFocus();
        }
    });
}

// Entering an input field withdraws the last notice; moving to the grid or to a button keeps it.
// The casts give the list one element type, which the range-for needs to deduce it.
void TFrmPesquisaProdutos::AoEntrar(QWidget* atual) {
    for (QWidget* campo :
         {static_cast<QWidget*>(EdtNomeProduto), static_cast<QWidget*>(EdtCodigo1),
          static_cast<QWidget*>(EdtCodigo2), static_cast<QWidget*>(EdtUndd),
          static_cast<QWidget*>(CmbBxAliqPadr), static_cast<QWidget*>(EdtPrecoVista),
          static_cast<QWidget*>(EdtPrecoPrazo), static_cast<QWidget*>(EdtAliqIcms)})
        if (atual == campo) Aviso("");
}

// Qt offers a key first as ShortcutOverride and then as KeyPress. Accepting the first claims the
// key for this window, and the action runs only on the second, so one press acts once. Delete
// counts only with Ctrl, which leaves plain Delete to edit the text; Home and End are taken from
// the fields with any modifier.
bool TFrmPesquisaProdutos::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    int key = tecla->key();
    bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    bool nossa = key == Qt::Key_F1 || key == Qt::Key_F3 || key == Qt::Key_Home ||
                 key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                 (ctrl && key == Qt::Key_Delete);
    if (!nossa) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // the window's key, not the field's
        return true;
    }
    ExecutarPasso(ui_, [&] {
        if (key == Qt::Key_F1)
            Selecionar();
        else if (key == Qt::Key_F3)
            Alterar();
        else if (key == Qt::Key_Delete)
            Apagar();
        else
            Mover(key);
    });
    return true;
}

void TFrmPesquisaProdutos::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // exec blocks until the menu closes, so the menu on the stack is still alive when its action
    // runs.
    menu.addAction(kItemVerificar, this,
                   [this] { ExecutarPasso(ui_, [this] { VerificarIndices(); }); });
    menu.exec(event->globalPos());
}

}  // namespace zorv
