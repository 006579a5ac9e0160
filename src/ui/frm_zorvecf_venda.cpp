// The sale screen at work: the key dispatcher and its neutralised key presses, the rules
// run when a field is left or entered, items added and removed, the closing values, the
// client and product lookups and the windows reached by the function keys.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "core/number_format.h"
#include "core/ufunc.h"
#include "core/ui_services.h"
#include "dados/dm1.h"
#include "venda/impressora_venda.h"
#include "venda/resolucao_vendas.h"
#include "venda/produto_venda.h"
#include "ui/executar_passo.h"
#include "ui/exibir_modal.h"
#include "ui/frm_cad_clientes_rapido.h"
#include "ui/frm_config.h"
#include "ui/frm_pesquisa_produtos.h"
#include "ui/frm_zorvecf.h"
#include "ui/guarda_impressao.h"
#include "ui/impressao_orcamento.h"
#include "ui/regras_janela_principal.h"
#include "ui/rastreador_foco.h"
#include "ui/servicos_tela_venda.h"

namespace zorv {
namespace {

// Runs the sale screen from two streams of events: key presses, which eventFilter and
// keyPressEvent turn into actions through Operacao, and focus moves, which the focus tracker
// reports to AoSair and AoEntrar. The item being entered lives in the edit fields and in
// descricaoItem_ and aliquotaItem_ until AdicionarItem puts it into Venda. Venda holds the items
// and totals, and the lists and closing fields are redrawn from it. Typed closing values must
// therefore be read into Venda.Totais before a redraw. LimparDados returns everything to an empty
// sale after a cancel or a completed print.
constexpr char kControle[] = "ControleVenda";
// The key-help line while the printer works.
const QString kTextoImprimindo = QString::fromUtf8("IMPRIMINDO...   AGUARDE A IMPRESSORA");
// Marks the controls whose function keys are swallowed. eventFilter tests this property before
// kControle, so a control carrying it never reaches Operacao through the filter.
constexpr char kSemTeclasFuncao[] = "SemTeclasFuncao";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// The sale's printer when the program has none: the receipt path never reaches it, and a
// fiscal coupon asked of it fails before anything is printed.
class TSemImpressora final : public TImpressoraVenda {
  public:
    void AbrirCupomECF(const std::string&, const std::string&) override { Recusar(); }
    void VenderItemECF(const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&) override {
        Recusar();
    }
    void SubtotalizarCupomECF(const std::string&, const std::string&) override { Recusar(); }
    void EfetuarPagamentoECF(const std::string&, const std::string&, const std::string&) override {
        Recusar();
    }
    void FecharCupomECF(const std::string&) override { Recusar(); }
    void CancelarCupomECF() override { Recusar(); }

  private:
    // All the overrides above end in this throw, so no fiscal command can return as if a printer
    // had accepted it.
    [[noreturn]] static void Recusar() {
        throw std::runtime_error("Nenhuma impressora fiscal está ligada ao programa.");
    }
};

// Folds the main Enter and the keypad Enter into one value. A key with no entry, such as F5 or a
// letter, becomes Outra and is still handed to AcoesDaTecla.
TeclaVenda TeclaDe(int key) {
    switch (key) {
        case Qt::Key_F2:
            return TeclaVenda::F2;
        case Qt::Key_F3:
            return TeclaVenda::F3;
        case Qt::Key_F4:
            return TeclaVenda::F4;
        case Qt::Key_F6:
            return TeclaVenda::F6;
        case Qt::Key_F7:
            return TeclaVenda::F7;
        case Qt::Key_F8:
            return TeclaVenda::F8;
        case Qt::Key_F9:
            return TeclaVenda::F9;
        case Qt::Key_F10:
            return TeclaVenda::F10;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TeclaVenda::Enter;
        default:
            return TeclaVenda::Outra;
    }
}

// Covers the whole range, including keys TeclaDe does not map: F5 is swallowed in the closing
// fields although it has no TeclaVenda of its own.
bool EhTeclaFuncao(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

// A character typed into a field (no Ctrl or Alt): what a barcode scanner sends.
bool EhCaractere(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    // Arrows give an empty text and Enter gives a control character, so neither counts as part of
    // a code.
    return !text.isEmpty() && text.at(0).isPrint();
}

bool EhEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A key that types into a field: a printable character (no Ctrl or Alt), Backspace, or the
// clipboard and undo keys, which the field handles as typed characters.
bool DigitaNoCampo(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace) return true;
    // These shortcuts are tested before the modifiers because they normally carry Ctrl, which the
    // test below turns away.
    for (QKeySequence::StandardKey edicao :
         {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll,
          QKeySequence::Undo})
        if (event.matches(edicao)) return true;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The value of a calculator edit; what is no number counts as 0.
double Valor(const QLineEdit* campo) {
    return ValorDigitado(S(campo->text()));
}

}  // namespace

// Callers here use the reference without a null test: a missing database ends in this exception
// instead. The actions that need the data run inside ExecutarPasso.
TDM1& TFrmZorvECF::Dados() const {
    if (!contexto_.Dados) throw std::runtime_error(kMsgErroAbrirBanco);
    return *contexto_.Dados;
}

// ---- Keyboard -----------------------------------------------------------------------------

void TFrmZorvECF::LigarTeclado() {
    // The seven lists share one kind because they are the columns of a single grid, and the two
    // radio buttons share one because they are a single choice. A control left out of this table
    // gets no key handling from eventFilter.
    const std::pair<QWidget*, ControleVenda> despachantes[] = {
        {EdtCPFCNPJClie, ControleVenda::CPFCNPJ},
        {RdBttnVista, ControleVenda::TipoPreco},
        {RdBttnPrazo, ControleVenda::TipoPreco},
        {EdtCodgItem, ControleVenda::Codigo},
        {EdtUnidade, ControleVenda::Unidade},
        {EdtQtde, ControleVenda::Quantidade},
        {EdtVlrUntr, ControleVenda::VlrUnitario},
        {LstBxCodg, ControleVenda::Lista},
        {LstBxDesc, ControleVenda::Lista},
        {LstBxUnid, ControleVenda::Lista},
        {LstBxQtde, ControleVenda::Lista},
        {LstBxVlrUntr, ControleVenda::Lista},
        {LstBxVlrTotl, ControleVenda::Lista},
        {LstBxAliq, ControleVenda::Lista},
        {BitBtnImprimeCupom, ControleVenda::BotaoImprimir},
        {BitBtnCancelar, ControleVenda::BotaoCancelar},
    };
    for (const auto& [controle, tipo] : despachantes) {
        // The kind travels as an int in a dynamic property. eventFilter reads it back with toInt
        // and casts it to ControleVenda, so both ends must keep the same type.
        controle->setProperty(kControle, static_cast<int>(tipo));
        controle->installEventFilter(this);
    }
    // The closing fields keep the function keys to themselves: they do nothing there.
    for (QWidget* controle :
         {static_cast<QWidget*>(EdtTotlGerl), static_cast<QWidget*>(EdtDesconto),
          static_cast<QWidget*>(EdtVlrLiqd), static_cast<QWidget*>(EdtVlrPago),
          static_cast<QWidget*>(CmbBxFormaPgto), static_cast<QWidget*>(CmbBxFormaPgto->lineEdit()),
          static_cast<QWidget*>(CkBxExibirMsg)}) {
        // The payment combo is registered together with its inner line edit, so the rule holds
        // whichever of the two receives the key.
        controle->setProperty(kSemTeclasFuncao, true);
        controle->installEventFilter(this);
    }

    // textEdited fires for the operator's typing but not for setText. MostrarTotais can therefore
    // rewrite these fields without the values being read back in the middle of the redraw.
    connect(EdtDesconto, &QLineEdit::textEdited, this, [this] { LerValoresDigitados(); });
    connect(EdtVlrPago, &QLineEdit::textEdited, this, [this] {
        LerValoresDigitados();
        MostrarTroco();
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancClick(); });
    connect(BitBtnImprimeCupom, &QPushButton::clicked, this,
            [this] { ExecutarPasso(ui_, [this] { BitBtnImprimeCupomClick(); }); });

    foco_ = new TRastreadorFoco(this);
    // Both callbacks are in place before the client field asks for the focus, so a move reported
    // from then on finds its handler.
    foco_->AoSair = [this](QWidget* anterior, QWidget* atual) { AoSair(anterior, atual); };
    foco_->AoEntrar = [this](QWidget* atual) { AoEntrar(atual); };
    EdtCPFCNPJClie->setFocus();
}

// Returning true ends the key press here; returning false lets the control handle it as usual. The
// order of the tests matters: closing fields first, then the cancel button, then the scanner's
// timing, then the key's actions, and last the choice of what the control may still do by itself.
bool TFrmZorvECF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* controle = qobject_cast<QWidget*>(watched);
    if (!controle) return false;

    if (controle->property(kSemTeclasFuncao).toBool()) {
        // Enter moves on from the discount and the amount paid, as it does in the entry.
        if (EhEnter(key->key()) && (controle == EdtDesconto || controle == EdtVlrPago)) {
            // Moving the focus is what makes AoSair check and apply the value, so Enter needs no
            // validation of its own here.
            focusNextChild();
            return true;
        }
        return EhTeclaFuncao(key->key());
    }

    QVariant tipo = controle->property(kControle);
    if (!tipo.isValid()) return false;
    const auto onde = static_cast<ControleVenda>(tipo.toInt());
    const bool navega = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;

    // Keys pressed on "&cancelar" are ignored; Tab still leaves it.
    if (onde == ControleVenda::BotaoCancelar) return !navega;

    // The code field times its keys: a code that came in one burst with its Enter was read
    // by the scanner and is sold at once.
    if (onde == ControleVenda::Codigo) {
        if (EhEnter(key->key())) {
            // When the code was read by the scanner, this Enter is used up: neither the key's
            // actions nor the move to the next field runs for it.
            if (VenderSeLido()) return true;
        } else if (EhCaractere(*key)) {
            leitor_.Tecla(relogioLeitor_->Now());
        } else {
            // Backspace, an arrow or Tab restarts the timing, so a code corrected by hand is not
            // joined to the characters typed before the correction.
            leitor_.Reiniciar();
        }
    }

    // The actions run before it is decided what the control may do with the key, and they may move
    // the focus themselves. That is why the Enter branch below calls focusNextChild only if the
    // focus is still on this control; otherwise it would skip a field.
    Operacao(onde, TeclaDe(key->key()));

    // The key press is neutralised: the control does nothing of its own for it (cursor
    // movement and Delete included), while typed characters still reach the field.
    if (navega) return false;
    const bool campo = qobject_cast<QLineEdit*>(controle) != nullptr;
    if (campo && DigitaNoCampo(*key)) return false;
    if (EhEnter(key->key())) {
        // Enter moves to the next field, as Tab does; in the unit price field it added the
        // item instead. From the client field it goes straight to the code, so the first
        // reading of the scanner lands there.
        if (onde == ControleVenda::BotaoImprimir)
            BitBtnImprimeCupom->click();
        else if (onde == ControleVenda::CPFCNPJ)
            EdtCodgItem->setFocus(Qt::TabFocusReason);
        else if (onde != ControleVenda::VlrUnitario && onde != ControleVenda::Lista &&
                 QApplication::focusWidget() == controle)
            focusNextChild();
        return true;
    }
    // The arrows move in the item grid, choosing the row F7 removes.
    if (onde == ControleVenda::Lista &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
         key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp ||
         key->key() == Qt::Key_PageDown))
        return false;
    // Space still presses "&IMPRIMIR"; arrows still change the price kind.
    if (onde == ControleVenda::BotaoImprimir && key->key() == Qt::Key_Space) return false;
    if (onde == ControleVenda::TipoPreco &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left ||
         key->key() == Qt::Key_Right))
        return false;
    return true;
}

// Receives the keys that the focused control did not accept. A press that eventFilter swallowed
// does not arrive here, so its actions do not run a second time.
void TFrmZorvECF::keyPressEvent(QKeyEvent* event) {
    Operacao(ControleVenda::Janela, TeclaDe(event->key()));
}

void TFrmZorvECF::Operacao(ControleVenda controle, TeclaVenda tecla) {
    // One key can stand for several actions, run in the order AcoesDaTecla gives them. Each goes
    // through its own ExecutarPasso call, so each is a separate step.
    for (AcaoTecla acao : AcoesDaTecla(tecla, controle)) {
        ExecutarPasso(ui_, [&] {
            switch (acao) {
                case AcaoTecla::FecharJanela:
                    FecharJanela();
                    break;
                case AcaoTecla::AbrirGaveta:
                    if (TImpressoraVenda* impressora = Impressora()) {
                        TGuardaImpressao guarda(*this, LbelAjuda, kTextoImprimindo);
                        impressora->AbreGavetaECF();
                    }
                    break;
                case AcaoTecla::ExcluirItem:
                    ExcluirItem();
                    break;
                case AcaoTecla::CancelarCupom:
                    CancelarUltimoCupom();
                    break;
                case AcaoTecla::PesquisarProdutos:
                    AbrirPesquisaProdutos();
                    break;
                case AcaoTecla::CadastrarCliente:
                    Dados().TbClientes.Open();
                    // AbrirCadastroClientes passes this field's text to the window. Clearing it
                    // first makes the key open an empty registration, whereas leaving the client
                    // field with an unknown number opens it with that number.
                    EdtCPFCNPJClie->clear();
                    AbrirCadastroClientes();
                    break;
                case AcaoTecla::AdicionarItem:
                    AdicionarItem();
                    break;
                case AcaoTecla::Configurar:
                    AbrirConfiguracao();
                    break;
                case AcaoTecla::AbrirRelatorios:
                    if (contexto_.Servicos) contexto_.Servicos->AbrirRelatorios();
                    break;
            }
        });
    }
}

void TFrmZorvECF::CancelarUltimoCupom() {
    // The question names the coupon it would cancel, and Enter (the next scan's, after a sale)
    // answers no.
    std::string pergunta = kMsgConfirmaCancelamento;
    TImpressoraVenda* impressora = Impressora();
    if (impressora) {
        // The inner braces end this guard before the question opens, so the screen is not still
        // marked as printing while it waits for the answer. A second guard covers the cancellation
        // itself.
        TGuardaImpressao guarda(*this, LbelAjuda, kTextoImprimindo);
        const std::string cupom = impressora->DescreverUltimoCupomECF();
        if (!cupom.empty()) pergunta += "\n\n" + cupom;
    }
    if (ui_.MessageBox(pergunta, MsgIcon::Confirmation, MsgButtons::YesCancel, "",
                       MsgAnswer::Cancel) != MsgAnswer::Yes)
        return;
    if (!impressora) return;
    TGuardaImpressao guarda(*this, LbelAjuda, kTextoImprimindo);
    CancelarCupomERegistro(ui_, Dados(), *impressora);
}

void TFrmZorvECF::AbrirCadastroClientes() {
    TFrmCadClientesRapido janela(Dados(), ui_, S(EdtCPFCNPJClie->text()), this);
    // Closing the window without saving leaves the client number and the group title as they were.
    if (ExibirModal(janela) != QDialog::Accepted) return;
    EdtCPFCNPJClie->setText(Q(janela.CPFCNPJSalvo()));
    GrpBxProdutos->setTitle(Q(" INFORME OS PRODUTOS : " + janela.NomeSalvo() + " "));
}

void TFrmZorvECF::AbrirPesquisaProdutos() {
    if (contexto_.PesquisaProdutos) ExibirModal(*contexto_.PesquisaProdutos);
}

void TFrmZorvECF::AbrirConfiguracao() {
    if (!contexto_.Config) return;
    ExibirModal(*contexto_.Config);
    // A Redução Z run from there blocks the day's sales: the status says so at once.
    if (Settings.UtilizaImpressoraFiscal && Impressora()) {
        TGuardaImpressao guarda(*this, LbelAjuda, kTextoImprimindo);
        Impressora()->SituacaoCupomECF(nullptr);
    }
}

// ---- Focus moves ----------------------------------------------------------------------------

bool TFrmZorvECF::EhLista(QWidget* controle) const {
    // Compares pointers only, so a null control matches no list and gives false.
    for (QWidget* lista :
         {LstBxCodg, LstBxDesc, LstBxUnid, LstBxQtde, LstBxVlrUntr, LstBxVlrTotl, LstBxAliq})
        if (controle == lista) return true;
    return false;
}

void TFrmZorvECF::AoSair(QWidget* anterior, QWidget* atual) {
    // The focus has already moved when this runs, so a branch that refuses the move has to call
    // setFocus to bring it back. That is a new focus move.
    ExecutarPasso(ui_, [&] {
        if (anterior == EdtCPFCNPJClie) {
            EdtCPFCNPJClieExit();
        } else if (anterior == EdtCodgItem) {
            EdtCodgItemExit(atual);
        } else if (anterior == EdtUnidade) {
            // A unit is required, unless the operator went back to the client or the code.
            if (atual != EdtCPFCNPJClie && atual != EdtCodgItem && EdtUnidade->text().isEmpty())
                EdtUnidade->setFocus();
        } else if (anterior == EdtQtde) {
            FormatarCampo(EdtQtde, ",0.000");
        } else if (anterior == EdtVlrUntr) {
            FormatarCampo(EdtVlrUntr, formatoPreco_.c_str());
            // Closes the entry cycle: code, unit, quantity, price, then the code again for the
            // next item. Going to the client field is the exception, so the operator can still get
            // out of the cycle there.
            if (atual != EdtCPFCNPJClie) EdtCodgItem->setFocus();
        } else if (std::optional<CampoFechamento> campo = CampoDeFechamento(anterior)) {
            // The text is checked before it is applied. A refused value shows its message and
            // takes the focus back; only an accepted one goes on to SairDoFechamento, which is
            // also told whether the operator went to the client field. The fields are redrawn only
            // when it returns true.
            if (const char* recusa =
                    RecusaValorFechamento(*campo, S(static_cast<QLineEdit*>(anterior)->text()))) {
                ui_.MessageBox(recusa, MsgIcon::Error, MsgButtons::OK);
                anterior->setFocus();
            } else if (SairDoFechamento(Venda.Totais, *campo, Digitados(),
                                        atual == EdtCPFCNPJClie)) {
                MostrarTotais();
            }
        }
    });
}

// AoSair and AoEntrar cast the control to QLineEdit on the strength of a value returned here. Any
// control added to this list must therefore be a line edit too.
std::optional<CampoFechamento> TFrmZorvECF::CampoDeFechamento(QWidget* controle) const {
    if (controle == EdtTotlGerl) return CampoFechamento::TotalGeral;
    if (controle == EdtDesconto) return CampoFechamento::Desconto;
    if (controle == EdtVlrLiqd) return CampoFechamento::VlrLiquido;
    if (controle == EdtVlrPago) return CampoFechamento::VlrPago;
    return std::nullopt;
}

// Selecting the whole text on entry lets the first typed character replace the old value. The
// price group has no input of its own, so focus landing on it is handed to the radio button that
// is checked.
void TFrmZorvECF::AoEntrar(QWidget* atual) {
    ExecutarPasso(ui_, [&] {
        if (atual == EdtCPFCNPJClie) {
            EdtCPFCNPJClie->selectAll();
            MostrarAjuda(AjudaTeclas::CPFCNPJEntrada);
        } else if (atual == RdBttnVista || atual == RdBttnPrazo) {
            MostrarAjuda(AjudaTeclas::TipoPreco);
        } else if (atual == GrpBxTipoPreco) {
            (RdBttnVista->isChecked() ? RdBttnVista : RdBttnPrazo)->setFocus();
        } else if (atual == EdtCodgItem) {
            MostrarAjuda(AjudaTeclas::Codigo);
            // The setting must be exactly "S". The search then opens on entry to the code field,
            // before anything is typed.
            if (Settings.AbreCadProdutos == "S") AbrirPesquisaProdutos();
        } else if (atual == EdtUnidade) {
            EdtUnidade->selectAll();
            MostrarAjuda(AjudaTeclas::Unidade);
        } else if (atual == EdtQtde) {
            EdtQtde->selectAll();
            MostrarAjuda(AjudaTeclas::Quantidade);
        } else if (atual == EdtVlrUntr) {
            EdtVlrUntr->selectAll();
            MostrarAjuda(AjudaTeclas::VlrUnitario);
        } else if (std::optional<CampoFechamento> campo = CampoDeFechamento(atual)) {
            // The typed texts go along, and the fields are redrawn before the selection below,
            // since setText would drop it. Only the discount and the amount paid are selected:
            // they are the two values Digitados reads.
            if (EntrarNoFechamento(Venda.Totais, *campo, Digitados())) MostrarTotais();
            if (atual == EdtDesconto || atual == EdtVlrPago)
                static_cast<QLineEdit*>(atual)->selectAll();
            MostrarAjuda(AjudaTeclas::Fechamento);
        } else if (atual == BitBtnImprimeCupom) {
            MostrarAjuda(AjudaTeclas::Imprimir);
        } else if (atual == BitBtnCancelar) {
            MostrarAjuda(AjudaTeclas::Cancelar);
        }
    });
}

void TFrmZorvECF::EdtCPFCNPJClieExit() {
    // Cleared before any lookup, so every way out that does not find a client leaves the coupon
    // without the previous client's name.
    NomeClienteCupom.clear();
    // The destructor shows the exit help on every way out of the method: the early returns, the
    // end, and an exception. The text therefore changes after the registration window has closed.
    struct AjudaCompleta {
        TFrmZorvECF* janela;
        ~AjudaCompleta() { janela->MostrarAjuda(AjudaTeclas::CPFCNPJSaida); }
    } ajuda{this};

    TDM1& dados = Dados();
    if (!dados.TbClientes.Active()) dados.TbClientes.Open();
    if (EdtCPFCNPJClie->text().isEmpty()) {
        LbelCliente->clear();  // an anonymous sale
        return;
    }
    EdtCPFCNPJClie->setText(Q(LimparCPFCNPJ(ui_, S(EdtCPFCNPJClie->text()))));
    // The cleaning can leave nothing of what was typed. That case ends like an anonymous sale and
    // does not go on to the lookup.
    if (EdtCPFCNPJClie->text().isEmpty()) {
        LbelCliente->clear();
        return;
    }
    if (std::optional<std::string> nome = BuscarNomeCliente(dados, S(EdtCPFCNPJClie->text()))) {
        LbelCliente->setText(Q(*nome + " "));
        NomeClienteCupom = *nome;
        return;
    }
    LbelCliente->clear();  // no other client's name stays beside this number
    AbrirCadastroClientes();
}

// Looks up a typed code and fills the other fields, without adding anything to the sale. Moves to
// the price kind, the client, the item lists or the cancel button skip the lookup, so a half-typed
// code does not raise an error there.
void TFrmZorvECF::EdtCodgItemExit(QWidget* destino) {
    LbelProduto->clear();
    if (destino == RdBttnVista || destino == RdBttnPrazo || destino == GrpBxTipoPreco ||
        destino == EdtCPFCNPJClie || EhLista(destino) || destino == BitBtnCancelar)
        return;
    if (EdtCodgItem->text().isEmpty()) {
        // With items on the screen an empty code ends the items: on to the amount paid.
        (Venda.Quantidade() == 0 ? EdtCodgItem : EdtVlrPago)->setFocus();
        return;
    }
    std::optional<ProdutoVenda> produto = BuscarProduto(Dados(), S(EdtCodgItem->text()));
    if (!produto) {
        ui_.MessageBox(kMsgProdutoNaoEncontrado, MsgIcon::Error, MsgButtons::OK);
        EdtCodgItem->setFocus();
        EdtCodgItem->selectAll();  // the next code typed or read replaces it
        return;
    }
    EdtUnidade->setText(Q(produto->Unidade));
    // The description and the tax rate have no entry field, so they wait in members until
    // AdicionarItem reads them. They must be set together with the visible fields, or an item
    // would carry another product's data.
    descricaoItem_ = produto->Nome;
    LbelProduto->setText(Q(produto->Nome));
    aliquotaItem_ = produto->AliqECF;
    EdtQtde->setText(Q(FormatFloat(",0.000", 1)));
    double preco = RdBttnVista->isChecked() ? produto->PrcoVista : produto->PrcoPrazo;
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, preco)));
}

bool TFrmZorvECF::PrecoAVista() const {
    return RdBttnVista->isChecked();
}

// Puts one unit of a product in the entry fields at the price given, with no lookup and without
// adding it to the sale. The price must already suit the kind chosen on the screen, which
// PrecoAVista reports.
void TFrmZorvECF::DefinirItemAtual(const std::string& codigo, const std::string& unidade,
                                   double vlrUnitario, const std::string& descricao) {
    EdtCodgItem->setText(Q(codigo));
    EdtUnidade->setText(Q(unidade));
    EdtQtde->setText(Q(FormatFloat(",0.000", 1)));
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, vlrUnitario)));
    descricaoItem_ = descricao;
    LbelProduto->setText(Q(descricao));
}

bool TFrmZorvECF::VenderSeLido() {
    // The interval is read from the settings at each Enter, so a changed value counts from the
    // next code on.
    leitor_.DefinirIntervalo(IntervaloLeitorDoTexto(Settings.IntervaloLeitorCodigoBarras));
    const int rajada = leitor_.Enter(relogioLeitor_->Now());
    std::optional<CodigoLido> lido = SepararCodigoLido(S(EdtCodgItem->text()), rajada);
    if (!lido) return false;
    ExecutarPasso(ui_, [&] { VenderCodigoLido(*lido); });
    // True means that the text was taken as a scanner reading, not that an item was sold. An
    // unknown product also gives true, and the Enter is still used up.
    return true;
}

void TFrmZorvECF::VenderCodigoLido(const CodigoLido& lido) {
    EdtCodgItem->setText(Q(lido.Codigo));
    std::optional<ProdutoVenda> produto = BuscarProduto(Dados(), lido.Codigo);
    if (!produto) {
        ui_.MessageBox(kMsgProdutoNaoEncontrado, MsgIcon::Error, MsgButtons::OK);
        EdtCodgItem->setFocus();
        EdtCodgItem->selectAll();  // the next reading replaces it
        return;
    }
    EdtUnidade->setText(Q(produto->Unidade));
    descricaoItem_ = produto->Nome;
    aliquotaItem_ = produto->AliqECF;
    EdtQtde->setText(Q(FormatFloat(",0.000", lido.Quantidade)));
    const double preco = RdBttnVista->isChecked() ? produto->PrcoVista : produto->PrcoPrazo;
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, preco)));
    if (AdicionarItem()) {
        // Set after AdicionarItem has succeeded, from the product found above, since the code and
        // unit fields are already empty by then.
        LbelProduto->setText(Q(produto->Nome));  // the label shows the item just sold
        EdtCodgItem->setFocus();
        return;
    }
    // Refused (no stored price, a quantity out of range): on to the typed entry, with the
    // product's fields filled in by the code field's own exit.
    if (QApplication::focusWidget() == EdtCodgItem) EdtVlrUntr->setFocus();
}

// ---- Items and totals -----------------------------------------------------------------------

bool TFrmZorvECF::AdicionarItem() {
    // Everything comes from the screen and the two members the lookup filled, so the typed entry
    // and the scanner share this path. False means that the item was not added; the fields then
    // keep their contents so the operator can correct them.
    ItemAtual item;
    item.Codigo = S(EdtCodgItem->text());
    item.Unidade = S(EdtUnidade->text());
    item.Quantidade = Valor(EdtQtde);
    item.VlrUnitario = Valor(EdtVlrUntr);
    item.Descricao = descricaoItem_;
    item.Aliquota = aliquotaItem_;
    ParametrosItem parametros{RdBttnVista->isChecked(), decimaisPreco_, Settings.AliqPadrECF};
    parametros.ImpressoraFiscal = Settings.UtilizaImpressoraFiscal;
    // The printer's own rule for the item total is taken only when fiscal printing is on and a
    // printer exists. Otherwise RegraTotal keeps its default.
    if (parametros.ImpressoraFiscal && Impressora())
        parametros.RegraTotal = Impressora()->RegraTotalItem();

    // Must come before MostrarTotais, which rewrites the closing fields from Venda.Totais: a
    // discount or payment still only on the screen would be overwritten.
    LerValoresDigitados();
    CampoItem recusado = CampoItem::Nenhum;
    if (!AdicionarItemAtual(Dados(), ui_, item, parametros, Venda, &recusado)) {
        // VenderCodigoLido relies on this move: it sends the focus to the price only if it is
        // still on the code field, so a refused quantity keeps the focus here.
        if (recusado == CampoItem::Quantidade) EdtQtde->setFocus();
        return false;
    }

    DesenharItens();
    MostrarTotais();
    EdtParaContarRegistrosChange();
    EdtCodgItem->clear();
    EdtUnidade->clear();
    EdtQtde->setText(Q(FormatFloat(",0.000", 0)));
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, 0)));
    return true;
}

void TFrmZorvECF::ExcluirItem() {
    if (Venda.Quantidade() == 0) return;
    // A list can have a current row with nothing selected, so the selection is tested first.
    // Without it, -1 is passed in place of a row the operator did not choose. The row number
    // serves as the item's index because DesenharItens fills the lists in the order of Venda.
    const int linha = LstBxDesc->selectedItems().isEmpty() ? -1 : LstBxDesc->currentRow();
    LerValoresDigitados();
    Venda.Remover(linha);
    DesenharItens();
    MostrarTotais();
    EdtParaContarRegistrosChange();
}

void TFrmZorvECF::LimparDados() {
    EdtCPFCNPJClie->clear();
    EdtCodgItem->clear();
    EdtUnidade->clear();
    EdtQtde->setText(Q(FormatFloat(",0.000", 1)));
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, 0)));
    GrpBxProdutos->setTitle(" INFORME OS PRODUTOS ");
    LbelCliente->clear();
    LbelProduto->clear();
    GrpBxFechamento->setTitle(" FECHAMENTO ");
    NomeClienteCupom.clear();
    // The print step receives this string by address. Emptying it keeps the next sale from
    // carrying the previous sale's key.
    ChaveVendaNaTela.clear();
    // Each sale starts in cash, whatever the last customer paid with.
    if (CmbBxFormaPgto->count() > 0) {
        // Both calls are needed because the combo is editable. If the index is already 0,
        // setCurrentIndex changes nothing and a text typed over it would stay; setEditText
        // replaces that text.
        CmbBxFormaPgto->setCurrentIndex(0);
        CmbBxFormaPgto->setEditText(CmbBxFormaPgto->itemText(0));
    }
    Venda.Limpar();
    DesenharItens();
    MostrarTotais();
    EdtParaContarRegistrosChange();
    EdtCPFCNPJClie->setFocus();
}

void TFrmZorvECF::BitBtnImprimeCupomClick() {
    // A click made by code bypasses the guard's event filter: a second one is refused here.
    if (TGuardaImpressao::Ativa(*this)) return;
    LerValoresDigitados();
    // The key is a member passed by address, so whatever the print step leaves in it is still
    // there at the next attempt for the same sale, until LimparDados empties it.
    TVendaNaTela tela{Venda,
                      S(EdtCPFCNPJClie->text()),
                      NomeClienteCupom,
                      S(CmbBxFormaPgto->currentText()),
                      CkBxExibirMsg->isChecked(),
                      &ChaveVendaNaTela};
    // Declared outside the block so the guard has ended before the switch moves the focus or
    // clears the screen.
    TResultadoImpressao resultado;
    {
        // From the click to the printer's last reply the screen takes no input; once the
        // operator confirmed, it says that the printer is at work.
        TGuardaImpressao guarda(*this);
        // A failure storing the rows is raised: the screen keeps the sale.
        static TSemImpressora semImpressora;
        TImpressoraVenda& impressora = Impressora() ? *Impressora() : semImpressora;
        // The zorv:: prefix selects the free function; without it the name would find this method.
        // The last argument is called back while guarda is still alive, as the capture by
        // reference requires.
        resultado = zorv::BitBtnImprimeCupomClick(
            Dados(), ui_, relogio_, Settings, Settings.Empresa_UsuarioAtual, tela, impressora,
            ImprimirOrcamento, [&] { guarda.Avisar(LbelAjuda, kTextoImprimindo); });
    }
    switch (resultado) {
        case TResultadoImpressao::DescontoInvalido:
            EdtDesconto->setFocus();
            break;
        case TResultadoImpressao::CPFCNPJInvalido:
            EdtCPFCNPJClie->setFocus();
            break;
        case TResultadoImpressao::PagamentoInvalido:
            EdtVlrPago->setFocus();
            break;
        case TResultadoImpressao::Recusada:
        case TResultadoImpressao::NaoImpressa:
            break;
        case TResultadoImpressao::Concluida: {
            // The change stays on the screen while the cashier counts it, until the next
            // sale's first item.
            const QString troco = LbelTroco->text();
            // The text is copied first because LimparDados redraws the change label from the
            // emptied totals. A refused or unprinted sale does not come this way and stays on the
            // screen for another attempt.
            LimparDados();
            LbelTroco->setText(troco);
            break;
        }
    }
}

// Drops only the sale on the screen, with no question asked. It touches neither the printer nor
// the stored sales, unlike CancelarUltimoCupom.
void TFrmZorvECF::BitBtnCancClick() {
    LimparDados();
}

void TFrmZorvECF::DesenharItens() {
    struct Coluna {
        QListWidget* lista;
        std::string ItemVenda::*texto;
    };
    // Pairs each list with the ItemVenda text it shows, so one loop fills all the columns. Row n
    // must be the same item in every list, because ExcluirItem takes the row from LstBxDesc alone.
    // A new column also belongs in EhLista, SelecionarLinha and LigarTeclado.
    const Coluna colunas[] = {
        {LstBxCodg, &ItemVenda::Codigo},         {LstBxDesc, &ItemVenda::Descricao},
        {LstBxUnid, &ItemVenda::Unidade},        {LstBxQtde, &ItemVenda::Quantidade},
        {LstBxVlrUntr, &ItemVenda::VlrUnitario}, {LstBxVlrTotl, &ItemVenda::VlrTotal},
        {LstBxAliq, &ItemVenda::Aliquota},
    };
    for (const Coluna& coluna : colunas) {
        // Without the blocker, clearing a list could announce a change of row while some columns
        // hold the new items and others still the old ones.
        QSignalBlocker bloqueio(coluna.lista);
        coluna.lista->clear();
        for (const ItemVenda& item : Venda.Itens()) {
            // Constructing the item with the list as its parent appends it and gives the list
            // ownership, so the clear above is also what frees the old rows.
            auto* linha = new QListWidgetItem(Q(item.*coluna.texto), coluna.lista);
            if (coluna.lista == LstBxQtde || coluna.lista == LstBxVlrUntr ||
                coluna.lista == LstBxVlrTotl)
                linha->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        coluna.lista->scrollToBottom();
    }
}

// Keeps the seven columns on the same row. Signals are blocked while a list is moved, so one
// column's change does not set off another round, and lists already on the row are left alone.
void TFrmZorvECF::SelecionarLinha(int linha) {
    for (QListWidget* lista :
         {LstBxCodg, LstBxDesc, LstBxUnid, LstBxQtde, LstBxVlrUntr, LstBxVlrTotl, LstBxAliq}) {
        if (lista->currentRow() == linha) continue;
        QSignalBlocker bloqueio(lista);
        lista->setCurrentRow(linha);
    }
}

// The reverse of LerValoresDigitados: the totals overwrite the fields. The amounts become double
// only to be formatted with two decimals, and Venda keeps the Money values.
void TFrmZorvECF::MostrarTotais() {
    auto mostrar = [](QLineEdit* campo, Money valor) {
        campo->setText(Q(FormatFloat(",0.00", valor.ToDouble())));
    };
    mostrar(EdtTotlGerl, Venda.Totais.TotalGeral);
    mostrar(EdtDesconto, Venda.Totais.Desconto);
    mostrar(EdtVlrLiqd, Venda.Totais.VlrLiquido);
    mostrar(EdtVlrPago, Venda.Totais.VlrPago);
    MostrarTroco();
}

void TFrmZorvECF::MostrarTroco() {
    LbelTroco->setText(Q(FormatFloat(",0.00", TrocoDaVenda(Venda.Totais).ToDouble())));
}

// Returns the texts as typed and leaves the conversion to the functions that receive them. The
// gross and net totals are not read from the screen.
ValoresDigitados TFrmZorvECF::Digitados() const {
    return {S(EdtDesconto->text()), S(EdtVlrPago->text())};
}

void TFrmZorvECF::LerValoresDigitados() {
    // The prefix is needed here as well: unqualified, the name would find this method instead of
    // the function that takes the totals.
    zorv::LerValoresDigitados(Venda.Totais, Digitados());
}

// Text that is not a number is replaced on the screen too: "abc" in the quantity becomes zero with
// three decimals.
void TFrmZorvECF::FormatarCampo(QLineEdit* campo, const char* mascara) {
    campo->setText(Q(FormatFloat(mascara, Valor(campo))));
}

void TFrmZorvECF::MostrarAjuda(AjudaTeclas quando) {
    LbelAjuda->setText(QString::fromUtf8(TextoAjudaTeclas(quando)));
}

// Called directly after items are added, removed or cleared. Any new code that changes the number
// of items has to call it too, or the counter keeps the old figure.
void TFrmZorvECF::EdtParaContarRegistrosChange() {
    LbelContRegistros->setText(Q(TextoContadorRegistros(QuantidadeItens())));
}

int TFrmZorvECF::QuantidadeItens() const {
    return Venda.Quantidade();
}

}  // namespace zorv
