/*
 * Builds the settings window and moves values between its controls and the program's settings.
 * CriarControles makes the controls from the table kCamposConfig and files most of them by name in
 * textos_ and marcados_; Restaurar fills them from a TFormConfig, and Formulario gathers them back
 * into one for BttnAplicarClick. Showing the window reloads the values, so edits not applied are
 * lost when it is opened again. Printer operations go through Operacoes under a print guard, and
 * other windows open through callbacks that may be unset.
 */
#include "ui/frm_config.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "configuracao/secao_portas.h"
#include "fiscal/ecf.h"
#include "operacoes_fiscais/operacoes_fiscais.h"
#include "ui/estilos.h"
#include "ui/guarda_impressao.h"
#include "ui/painel_chave_assinatura.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The label names its control, for screen readers and desktop test robots.
QLabel* Rotulo(const char* texto, QWidget* controle, QWidget* pai) {
    auto* label = new QLabel(QString::fromUtf8(texto), pai);
    label->setBuddy(controle);
    controle->setAccessibleName(QString::fromUtf8(texto));
    return label;
}

}  // namespace

TFrmConfig::TFrmConfig(TMainSettings& settings, UIServices& ui, QWidget* parent,
                       TConfiguracao ini)
    : QDialog(parent), settings_(settings), ui_(ui), ini_(std::move(ini)) {
    setObjectName("FrmConfig");
    setWindowTitle("Configuração");
    setModal(true);
    // Only the controls are made here; their values arrive with showEvent, which needs them all to
    // exist.
    CriarControles();
}

void TFrmConfig::CriarControles() {
    // Two columns, so the window fits a counter's screen: the printer and the program on the
    // left, the company and the tax percentages on the right.
    auto* raiz = new QVBoxLayout(this);
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    raiz->addLayout(colunas);
    // Keyed by group title, so entries that name the same group share one box even if they are not
    // next to each other in the table.
    std::map<std::string, QGridLayout*> grupos;
    auto grade = [&](const char* titulo) -> QGridLayout* {
        auto it = grupos.find(titulo);
        if (it != grupos.end()) return it->second;
        auto* caixa = new QGroupBox(QString::fromUtf8(titulo), this);
        auto* g = new QGridLayout(caixa);
        const std::string nome = titulo;
        // The title picks the column: one containing "empresa" or "IBPT" goes right, anything else
        // left. The match is case-sensitive, so rewording a title can move its box.
        const bool aDireita =
            nome.find("empresa") != std::string::npos || nome.find("IBPT") != std::string::npos;
        (aDireita ? direita : esquerda)->addWidget(caixa);
        return grupos[titulo] = g;
    };
    auto* soltas = new QGridLayout;  // the check boxes outside any group
    esquerda->addLayout(soltas);

    for (const TCampoConfig& campo : kCamposConfig) {
        // The dereference tests the first character: an empty group name sends the control to the
        // grid outside the boxes.
        QGridLayout* g = *campo.grupo ? grade(campo.grupo) : soltas;
        const int linha = g->rowCount();
        const char* nomeGrupo = *campo.rotulo ? campo.rotulo : campo.grupo;
        switch (campo.tipo) {
            case TTipoCampo::Porta: {
                // Two by two: each port shows its device path, too long for one row on a
                // 1024-pixel screen.
                auto* gradePortas = new QGridLayout;
                for (int i = 0; i < 4; ++i) {
                    const QString porta = QString("COM%1").arg(i + 1);
                    portas_[i] = new QRadioButton(porta, this);
                    portas_[i]->setObjectName("RdBttn" + porta);
                    // i / 2 is the row and i % 2 the column, so COM1 and COM2 share the first row
                    // and COM4 (i = 3) lands in row 1, column 1.
                    gradePortas->addWidget(portas_[i], i / 2, i % 2);
                }
                g->addLayout(gradePortas, linha, 0, 1, 2);
                break;
            }
            case TTipoCampo::Texto:
                // The printer model is the one text entry shown as a combo box. It is not filed in
                // textos_, so Restaurar and Formulario handle it separately; another such entry
                // would need the same.
                if (std::string(campo.controle) == "CmbBxImprFiscal") {
                    CmbBxImprFiscal = new QComboBox(this);
                    CmbBxImprFiscal->setObjectName(campo.controle);
                    CmbBxImprFiscal->setEditable(true);  // any other model name may be typed
                    for (const char* modelo : kModelosImpressora) CmbBxImprFiscal->addItem(modelo);
                    CmbBxImprFiscal->setAccessibleName(QString::fromUtf8(nomeGrupo).trimmed());
                    CmbBxImprFiscal->lineEdit()->setAccessibleName(
                        QString::fromUtf8(nomeGrupo).trimmed());
                    g->addWidget(CmbBxImprFiscal, linha, 0, 1, 2);
                } else {
                    auto* edit = new QLineEdit(this);
                    edit->setObjectName(campo.controle);
                    // The control's name is also its key in TFormConfig::Textos, so the table and
                    // the form must agree: Restaurar looks names up with at(), which throws when
                    // one is missing.
                    textos_[campo.controle] = edit;
                    if (*campo.rotulo) {
                        g->addWidget(Rotulo(campo.rotulo, edit, this), linha, 0);
                        g->addWidget(edit, linha, 1);
                    } else {
                        edit->setAccessibleName(QString::fromUtf8(campo.grupo).trimmed());
                        g->addWidget(edit, linha, 0, 1, 2);
                    }
                }
                break;
            case TTipoCampo::Marcado:
            case TTipoCampo::MarcadoSN: {
                auto* caixa = new QCheckBox(this);  // its text is the label beside it
                caixa->setObjectName(campo.controle);
                marcados_[campo.controle] = caixa;
                g->addWidget(caixa, linha, 0);
                g->addWidget(Rotulo(campo.rotulo, caixa, this), linha, 1);
                break;
            }
            case TTipoCampo::Decimais:
                SpnEdtQtdeCasasDecimais = new QSpinBox(this);
                SpnEdtQtdeCasasDecimais->setObjectName(campo.controle);
                SpnEdtQtdeCasasDecimais->setRange(0, 3);
                SpnEdtQtdeCasasDecimais->setValue(2);
                g->addWidget(Rotulo(campo.rotulo, SpnEdtQtdeCasasDecimais, this), linha, 0);
                g->addWidget(SpnEdtQtdeCasasDecimais, linha, 1);
                break;
        }
    }

    // A link to the eye, a button to the keyboard and to screen readers.
    auto* email = new QPushButton("CONFIGURAR E&MAIL", this);
    email->setObjectName("LbelConfigurarEmail");
    email->setAccessibleName("CONFIGURAR EMAIL");
    email->setFlat(true);
    email->setAutoDefault(false);
    email->setCursor(Qt::PointingHandCursor);
    email->setStyleSheet(estilos::kRotuloClicavel);
    connect(email, &QPushButton::clicked, this, [this] {
        // While the callback is unset the click does nothing; the buttons for prices and tax rates
        // follow the same rule.
        if (AbrirConfigEmail) AbrirConfigEmail();
    });
    esquerda->addWidget(email, 0, Qt::AlignLeft);
    painelChave_ = new TPainelChaveAssinatura(ui_, ini_, this);
    esquerda->addWidget(painelChave_);

    // The pop-up menu from the keyboard too, wherever the focus: Shift+F10 here, the menu
    // key through the fields' own context-menu requests.
    auto* atalho = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    atalho->setContext(Qt::WindowShortcut);
    connect(atalho, &QShortcut::activated, this, [this] {
        QWidget* foco = focusWidget() ? focusWidget() : this;
        AbrirMenu(foco->mapToGlobal(QPoint(0, foco->height())));
    });
    // findChildren goes down the whole tree, so the line edit inside an editable combo box gets
    // the filter too. It returns the widgets that exist at this moment.
    for (QWidget* controle : findChildren<QWidget*>()) controle->installEventFilter(this);
    esquerda->addStretch();
    direita->addWidget(CriarOpcoes());
    direita->addStretch();

    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const char* texto, auto acao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Not auto-default, so Enter in a field does not press one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao("BttnRestaurar", "&Restaurar", [this] { Restaurar(); });
    botao("BttnAplicar", "&Aplicar", [this] { BttnAplicarClick(); });
    botao("BttnFechar", "&Fechar", [this] { reject(); });
    botao("BttnDiversos", "&Diversos", [this] {
        if (AbrirPrecos) AbrirPrecos();
    });
    raiz->addLayout(botoes);
}

QWidget* TFrmConfig::CriarOpcoes() {
    auto* grupo = new QGroupBox(" Opções ", this);
    auto* g = new QGridLayout(grupo);
    auto botao = [&](const char* nome, const char* texto, auto acao) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    // The two printer buttons pass a pointer to the member function to call, so NaImpressora holds
    // their checks and guard in one place.
    g->addWidget(
        botao("BttnReducaoZ", "Redução &Z", [this] { NaImpressora(&TOperacoesFiscais::ReducaoZ); }),
        0, 0);
    g->addWidget(
        botao("BttnLeituraX", "Leitura &X", [this] { NaImpressora(&TOperacoesFiscais::LeituraX); }),
        0, 1);
    g->addWidget(botao("BttnAliquotas", "Alí&quotas",
                       [this] {
                           if (AbrirAliquotas) AbrirAliquotas();
                       }),
                 0, 2);
    CmbBxOutrasOpcoes = new QComboBox(this);
    CmbBxOutrasOpcoes->setObjectName("CmbBxOutrasOpcoes");
    CmbBxOutrasOpcoes->setEditable(true);
    CmbBxOutrasOpcoes->lineEdit()->setAccessibleName(QString::fromUtf8("Outras opções"));
    for (const TOutraOpcao& opcao : kOutrasOpcoes)
        CmbBxOutrasOpcoes->addItem(QString::fromUtf8(opcao.texto));
    CmbBxOutrasOpcoes->setCurrentIndex(kOutraOpcaoInicial);
    CmbBxOutrasOpcoes->lineEdit()->setCursorPosition(0);  // the start of a long entry shows
    CmbBxOutrasOpcoes->setMinimumContentsLength(30);
    CmbBxOutrasOpcoes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The open list shows every entry whole, wider than the field when it must be.
    CmbBxOutrasOpcoes->view()->setMinimumWidth(CmbBxOutrasOpcoes->view()->sizeHintForColumn(0) +
                                               24);
    g->addWidget(Rotulo("Outras opções", CmbBxOutrasOpcoes, this), 1, 0, 1, 3);
    g->addWidget(CmbBxOutrasOpcoes, 2, 0, 1, 3);
    g->addWidget(botao("BttnFazerOutrasOpcoes", "Faz&er", [this] { BttnFazerOutrasOpcoesClick(); }),
                 3, 2);
    return grupo;
}

// Runs one printer operation. With no Operacoes, or with a guard already active on this window,
// the request is dropped without a message, so a second click during an operation starts nothing.
// The test stands before guarda is created so that it asks about an earlier operation, not this
// one; guarda then lasts until the call returns or throws.
void TFrmConfig::NaImpressora(void (TOperacoesFiscais::*acao)()) {
    if (!Operacoes || TGuardaImpressao::Ativa(*this)) return;
    TGuardaImpressao guarda(*this);
    (Operacoes->*acao)();
}

void TFrmConfig::BttnFazerOutrasOpcoesClick() {
    if (!Operacoes || TGuardaImpressao::Ativa(*this)) return;
    TGuardaImpressao guarda(*this);
    // currentText is whatever stands in the editable box, so Fazer may receive a text that is not
    // in kOutrasOpcoes.
    Operacoes->Fazer(CmbBxOutrasOpcoes->currentText().toStdString());
}

// Reads the company data from the fields as they stand, including edits not yet applied. The six
// texts fill TEmpresaEmail by position, so swapping two here would still compile and mix up the
// data; at() throws if the table loses one of these names.
TEmpresaEmail TFrmConfig::EmpresaNaTela() const {
    auto texto = [this](const char* nome) { return textos_.at(nome)->text().toStdString(); };
    return {texto("EdtRazaoSocial"), texto("EdtEdrc"), texto("EdtBairro"),
            texto("EdtCidade"),      texto("EdtUF"),   texto("EdtTlfn")};
}

void TFrmConfig::MontarMenu(QMenu& menu) {
    QAction* fechar = menu.addAction("Fechar Janela", this, [this] { reject(); });
    fechar->setShortcut(Qt::Key_Escape);
    // When set, this callback adds its own entries below a separator; otherwise the menu holds
    // just the closing entry.
    if (PreencherMenuManutencao) {
        menu.addSeparator();
        PreencherMenuManutencao(menu);
    }
}

void TFrmConfig::contextMenuEvent(QContextMenuEvent* event) {
    AbrirMenu(event->globalPos());
}

// Catches context menu requests made with the keyboard on the filtered controls and opens the
// window's menu under the control. Requests by mouse go on to the control, so a line edit keeps
// its own editing menu. The event type is tested first because the cast to QContextMenuEvent is
// valid only after it.
bool TFrmConfig::eventFilter(QObject* watched, QEvent* event) {
    auto* controle = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::ContextMenu && controle &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        AbrirMenu(controle->mapToGlobal(QPoint(0, controle->height())));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmConfig::AbrirMenu(const QPoint& onde) {
    QMenu menu(this);
    menu.setObjectName("PopupMenu");
    MontarMenu(menu);
    // exec blocks until the menu is closed, so the menu can be a local that is rebuilt at each
    // opening.
    menu.exec(onde);
}

void TFrmConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MostrarDispositivosPortas();
    Restaurar();
    textos_.at("EdtRazaoSocial")->setFocus();
}

// Each COM button names the device it stands for, as the machine has them now (an adapter
// may have been plugged in since the last time).
void TFrmConfig::MostrarDispositivosPortas() {
    for (int i = 0; i < 4; ++i)
        portas_[i]->setText(
            Q(SerialPortDescription("COM" + std::to_string(i + 1), PortasConfiguradas(ini_))));
}

void TFrmConfig::Restaurar() {
    // The zorv:: prefix is needed: inside the class the plain name would find this method instead
    // of the free function.
    const TFormConfig form = zorv::Restaurar(settings_);
    for (auto& [nome, edit] : textos_) edit->setText(Q(form.Textos.at(nome)));
    CmbBxImprFiscal->setEditText(Q(form.Textos.at("CmbBxImprFiscal")));
    for (auto& [nome, caixa] : marcados_) caixa->setChecked(form.Marcados.at(nome));
    // Exclusive buttons cannot all be unchecked one by one: the group lets go for a moment.
    for (QRadioButton* porta : portas_) porta->setAutoExclusive(false);
    // A stored "3" checks COM3 (i = 2). A text other than "1" to "4" leaves all four unchecked,
    // which is the case the exclusivity has to be lifted for.
    for (int i = 0; i < 4; ++i) portas_[i]->setChecked(form.Porta == std::to_string(i + 1));
    for (QRadioButton* porta : portas_) porta->setAutoExclusive(true);
    SpnEdtQtdeCasasDecimais->setValue(form.Decimais);
    painelChave_->Restaurar();
}

// The reverse of Restaurar: the same names serve as keys, and the port becomes "1" to "4". With no
// port checked, form.Porta keeps its initial value.
TFormConfig TFrmConfig::Formulario() const {
    TFormConfig form;
    for (const auto& [nome, edit] : textos_) form.Textos[nome] = edit->text().toStdString();
    form.Textos["CmbBxImprFiscal"] = CmbBxImprFiscal->currentText().toStdString();
    for (const auto& [nome, caixa] : marcados_) form.Marcados[nome] = caixa->isChecked();
    for (int i = 0; i < 4; ++i)
        if (portas_[i]->isChecked()) form.Porta = std::to_string(i + 1);
    form.Decimais = SpnEdtQtdeCasasDecimais->value();
    return form;
}

void TFrmConfig::BttnAplicarClick() {
    zorv::Aplicar(Formulario(), settings_);
    // The key panel is not part of TFormConfig, so it needs its own call, here as in Restaurar.
    painelChave_->Aplicar();
}

}  // namespace zorv
