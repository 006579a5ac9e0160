/*
 * Edits the e-mail account kept in the configuration. The constructor builds the fields and fills
 * them from LerCfgEmail; BttnAplicarClick reads them back into a fresh TCfgEmail, checks the
 * server and hands the result to GravarCfgEmail. Reading and writing go through the same ini_, and
 * edits stay in the fields until they are applied. AbrirCfgEmail wraps the window's whole life in
 * one modal call.
 */
#include "ui/frm_cfg_email.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "configuracao/secao_email.h"
#include "core/ui_services.h"
#include "ui/estilos.h"
#include "ui/exibir_modal.h"

namespace zorv {
namespace {

constexpr char kDicaCampo[] =
    "Dados para configuração da conta de email para envio de relatórios através da internet";
constexpr char kDicaRotulo[] = "Dados para configuração do email publicitário";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

}  // namespace

TFrmCfgEmail::TFrmCfgEmail(UIServices& ui, QWidget* parent, TConfiguracao ini)
    : QDialog(parent), ui_(ui), ini_(std::move(ini)) {
    setObjectName("FrmCfgEmail");
    setWindowTitle("Zorv: Configuração de Email");
    setModal(true);
    // With this attribute off, closing the window never makes Qt quit the program as its last
    // window.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* campos = new QGridLayout;
    // The fields in tab order, each under its label, which names it for screen readers.
    auto campo = [&](QLineEdit*& edit, const char* nome, const char* rotulo) {
        // edit is a reference to the member pointer, so this assignment is what gives EdtRemetente
        // and the other members their widgets.
        edit = new QLineEdit(this);
        edit->setObjectName(nome);
        edit->setToolTip(kDicaCampo);
        edit->setAccessibleName(rotulo);
        edit->setMinimumWidth(360);
        auto* label = new QLabel(rotulo, this);
        label->setBuddy(edit);
        label->setToolTip(kDicaRotulo);
        // Read once, before anything is added, so the field lands right below its label. Qt counts
        // one row even in an empty grid: the first pair goes to rows 1 and 2, the next to 3 and 4,
        // and the check box, after five pairs, to row 11.
        const int linha = campos->rowCount();
        campos->addWidget(label, linha, 0);
        campos->addWidget(edit, linha + 1, 0);
    };
    campo(EdtRemetente, "EdtRemetente", "Nome do remetente");
    campo(EdtEndereco, "EdtEndereco", "Endereço eletrônico do remetente (seu email)");
    campo(EdtSMTP, "EdtSMTP", "Servidor de mensagens enviadas (SMTP)");
    campo(EdtConta, "EdtConta", "Nome da conta");
    campo(EdtSenha, "EdtSenha", "Senha da conta");
    // Only the display is masked: text() still returns the password itself, so applying stores
    // what was typed and not the mask.
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setStyleSheet(estilos::kSenhaAsteriscos);
    ChckBxRequerConexaoSegura = new QCheckBox("Requer Conexão Segura", this);
    ChckBxRequerConexaoSegura->setObjectName("ChckBxRequerConexaoSegura");
    campos->addWidget(ChckBxRequerConexaoSegura, campos->rowCount(), 0);
    campo(EdtEmailContador, "EdtEmailContador",
          "Email do contador (destinatário dos arquivos fiscais)");

    BttnAplicar = new QPushButton("&Aplicar", this);
    BttnAplicar->setObjectName("BttnAplicar");
    // Neither button is auto-default, so Enter in a field neither applies nor closes.
    BttnAplicar->setAutoDefault(false);
    BttnFechar = new QPushButton("&Fechar", this);
    BttnFechar->setObjectName("BttnFechar");
    BttnFechar->setAutoDefault(false);
    connect(BttnAplicar, &QPushButton::clicked, this, [this] { BttnAplicarClick(); });
    connect(BttnFechar, &QPushButton::clicked, this, [this] { BttnFecharClick(); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BttnAplicar);
    botoes->addWidget(BttnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addSpacing(12);
    layout->addLayout(botoes);

    auto* fechar = new QAction("Fechar Tela", this);
    fechar->setObjectName("FecharTela");
    fechar->setShortcut(Qt::Key_Escape);
    connect(fechar, &QAction::triggered, this, [this] { BttnFecharClick(); });
    addAction(fechar);
    // Offers the window's actions, here the closing one, in a menu on right click.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    setTabOrder(EdtRemetente, EdtEndereco);
    setTabOrder(EdtEndereco, EdtSMTP);
    setTabOrder(EdtSMTP, EdtConta);
    setTabOrder(EdtConta, EdtSenha);
    setTabOrder(EdtSenha, ChckBxRequerConexaoSegura);
    setTabOrder(ChckBxRequerConexaoSegura, EdtEmailContador);
    setTabOrder(EdtEmailContador, BttnAplicar);
    setTabOrder(BttnAplicar, BttnFechar);

    const TCfgEmail cfg = LerCfgEmail(ini_);
    EdtRemetente->setText(Q(cfg.Remetente));
    EdtEndereco->setText(Q(cfg.Endereco));
    EdtSMTP->setText(Q(cfg.SMTP));
    EdtConta->setText(Q(cfg.Conta));
    EdtSenha->setText(Q(cfg.Senha));
    ChckBxRequerConexaoSegura->setChecked(cfg.RequerConexaoSegura);
    EdtEmailContador->setText(Q(cfg.EmailContador));
    // A password error does not stop the loading: the fields are filled first, and the message
    // appears while the constructor runs, before the window is shown.
    if (!cfg.ErroSenha.empty()) ui_.MessageBox(cfg.ErroSenha, MsgIcon::Warning, MsgButtons::OK);
    EdtRemetente->setFocus();
}

void TFrmCfgEmail::BttnAplicarClick() {
    TCfgEmail cfg;
    cfg.Remetente = S(EdtRemetente->text());
    cfg.Endereco = S(EdtEndereco->text());
    cfg.SMTP = S(EdtSMTP->text());
    cfg.Conta = S(EdtConta->text());
    cfg.Senha = S(EdtSenha->text());
    cfg.RequerConexaoSegura = ChckBxRequerConexaoSegura->isChecked();
    cfg.EmailContador = S(EdtEmailContador->text());
    // Checked before the write, so a server without a port changes nothing in the file, and the
    // focus shows which field to correct.
    if (!SMTPTemPorta(cfg.SMTP)) {
        ui_.MessageBox(kMsgPortaSMTP, MsgIcon::Information, MsgButtons::OK);
        EdtSMTP->setFocus();
        return;
    }
    try {
        GravarCfgEmail(ini_, cfg);
    } catch (const std::exception& e) {
        // A file that cannot be written or a refused value: said, and nothing is lost.
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

void TFrmCfgEmail::BttnFecharClick() {
    reject();
}

void AbrirCfgEmail(UIServices& ui, QWidget* parent, TConfiguracao ini) {
    // Being a local, the window is destroyed on return together with its ini_. The configuration
    // is moved into it, so ini must not be used after this line.
    TFrmCfgEmail janela(ui, parent, std::move(ini));
    ExibirModal(janela);
}

}  // namespace zorv
