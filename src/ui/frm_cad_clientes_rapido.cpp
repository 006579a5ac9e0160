/*
 * Checks the CPF/CNPJ typed, looks up its client and stores the number, name and RG. Leaving the
 * number field runs Edit_cpfExit, which goes through Verificar to VerificarNumero; this sets novo_
 * and keeps the text that passed in textoVerificado_. BttnSalvarClick compares the field with that
 * text, repeats the check if they differ, and hands novo_ to GravarCliente. The stored number and
 * name are kept for the caller to read once the dialog is accepted.
 */
#include "ui/frm_cad_clientes_rapido.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/abort.h"
#include "core/ufunc.h"
#include "core/ui_services.h"
#include "ui/rastreador_foco.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

}  // namespace

TFrmCadClientesRapido::TFrmCadClientesRapido(TDM1& dm, UIServices& ui, const std::string& cpfCnpj,
                                             QWidget* parent)
    : QDialog(parent), dm_(dm), ui_(ui) {
    setObjectName("FrmCadClientesRapido");
    setWindowTitle("Cadastro rápido de clientes");
    setAttribute(Qt::WA_QuitOnClose, false);

    Edit_cpf = new QLineEdit(this);
    Edit_cpf->setObjectName("Edit_cpf");
    // Fourteen characters hold a CNPJ's 14 digits or a CPF with its punctuation (11 digits, two
    // dots and a dash). Qt cuts longer text at this limit, also the number proposed at the end of
    // the constructor.
    Edit_cpf->setMaxLength(14);
    Edit_nome = new QLineEdit(this);
    Edit_nome->setObjectName("Edit_nome");
    Edit_CI = new QLineEdit(this);
    Edit_CI->setObjectName("Edit_CI");

    QFont grande = font();
    grande.setPointSize(grande.pointSize() + 3);
    for (QLineEdit* edit : {Edit_cpf, Edit_nome, Edit_CI}) edit->setFont(grande);
    Edit_cpf->setMinimumWidth(220);
    Edit_nome->setMinimumWidth(420);

    auto* campos = new QFormLayout;
    campos->addRow("CPF/CNPJ", Edit_cpf);
    campos->addRow("Nome", Edit_nome);
    campos->addRow("RG Identidade / Insc. Est.", Edit_CI);

    BttnSalvar = new QPushButton("&Salvar e Fechar", this);
    BttnSalvar->setObjectName("BttnSalvar");
    // Not an auto-default button, so Enter in a field does not press it and save.
    BttnSalvar->setAutoDefault(false);
    // Cancelling never goes through the check of the number being left.
    BttnCancelar = new QPushButton("&Cancelar", this);
    BttnCancelar->setObjectName("BttnCancelar");
    BttnCancelar->setAutoDefault(false);
    BttnCancelar->setFocusPolicy(Qt::NoFocus);
    connect(BttnSalvar, &QPushButton::clicked, this, [this] { BttnSalvarClick(); });
    connect(BttnCancelar, &QPushButton::clicked, this, [this] { BttnCancelarClick(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BttnSalvar);
    botoes->addWidget(BttnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addSpacing(12);
    layout->addLayout(botoes);

    auto* fechar = new QAction("Fechar janela", this);
    fechar->setObjectName("FecharJanela");
    fechar->setShortcut(Qt::Key_Escape);
    connect(fechar, &QAction::triggered, this, [this] { BttnCancelarClick(); });
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setTabOrder(Edit_cpf, Edit_nome);
    setTabOrder(Edit_nome, Edit_CI);
    setTabOrder(Edit_CI, BttnSalvar);

    foco_ = new TRastreadorFoco(this);
    foco_->AoSair = [this](QWidget* anterior, QWidget*) {
        if (anterior == Edit_cpf) Edit_cpfExit();
    };

    Edit_cpf->setText(Q(cpfCnpj));
    Edit_cpf->setFocus();
}

TFrmCadClientesRapido::~TFrmCadClientesRapido() = default;

bool TFrmCadClientesRapido::Edit_cpfExit() {
    return Verificar(true);
}

// Turns the outcome of VerificarNumero into true or false. EAbort is caught first and adds no
// message, because the refusal has already been shown; other exceptions are shown here. Both end
// with the focus back in the number field.
bool TFrmCadClientesRapido::Verificar(bool aoSair) {
    try {
        return VerificarNumero(aoSair);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
    Edit_cpf->setFocus();
    return false;
}

bool TFrmCadClientesRapido::VerificarNumero(bool aoSair) {
    std::string texto;
    try {
        texto = LimparCPFCNPJ(ui_, S(Edit_cpf->text()));  // "CPF/CNPJ em branco!" when empty
    } catch (const EAbort&) {
        verificado_ = false;
        throw;
    }
    Edit_cpf->setText(Q(texto));
    // Cleared before the checks below, so that a refusal or a failed lookup leaves the number
    // unverified and saving checks it again.
    verificado_ = false;

    if (const std::string recusa = ConferirCPFCNPJ(texto); !recusa.empty()) {
        ui_.MessageBox(recusa, MsgIcon::Information, MsgButtons::OK);
        throw EAbort();
    }

    if (const std::optional<TCliente> cliente = LocalizarCliente(dm_, texto)) {
        novo_ = false;
        // The field takes the number as the row holds it, and textoVerificado_ is read from the
        // field afterwards, so the two agree even if the row's text differs from the one typed.
        Edit_cpf->setText(Q(cliente->CNPJ_CPF));
        Edit_nome->setText(Q(cliente->NOME));
        Edit_CI->setText(Q(cliente->IE_RG));
        // The loaded texts are selected, so what the operator types replaces them.
        Edit_nome->selectAll();
        Edit_CI->selectAll();
    } else {
        novo_ = true;
        if (aoSair) {
            Edit_nome->clear();
            Edit_CI->clear();
        }
    }
    verificado_ = true;
    textoVerificado_ = S(Edit_cpf->text());
    return true;
}

void TFrmCadClientesRapido::BttnSalvarClick() {
    // A number changed since its check (saved by the mnemonic, without leaving the field) is
    // checked first, so the mode always belongs to the number stored; what the operator typed
    // in the other fields stays. An empty number is refused below.
    const std::string digitado = S(Edit_cpf->text());
    // For example, a number passes the check, its last digit is then changed and Alt+S pressed:
    // digitado no longer equals textoVerificado_, so the lookup runs again and may change novo_
    // before the row is stored.
    if (!digitado.empty() && (!verificado_ || digitado != textoVerificado_) && !Verificar(false))
        return;
    try {
        TCliente gravado;
        switch (GravarCliente(dm_, {S(Edit_cpf->text()), S(Edit_nome->text()), S(Edit_CI->text())},
                              novo_, gravado)) {
            case TGravacaoCliente::SemNumero:
                ui_.MessageBox(kMsgCPFCNPJNaoInformado, MsgIcon::Information, MsgButtons::OK);
                Edit_cpf->setFocus();
                return;
            case TGravacaoCliente::SemNome:
                ui_.MessageBox(kMsgNomeClienteNaoInformado, MsgIcon::Information, MsgButtons::OK);
                Edit_nome->setFocus();
                return;
            case TGravacaoCliente::Gravado:
                break;
        }
        // Taken from the row GravarCliente fills in, not from the fields, and set before accept
        // returns control to the caller.
        cpfSalvo_ = gravado.CNPJ_CPF;
        nomeSalvo_ = gravado.NOME;
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        // A failed write leaves the dialog open with the typed data, since accept is not reached.
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    accept();
}

void TFrmCadClientesRapido::BttnCancelarClick() {
    reject();
}

}  // namespace zorv
