/*
 * Builds and runs the first-configuration dialog: company, fiscal printer, signing key and
 * optional e-mail. The constructor creates the widgets and connects the buttons. Each action that
 * needs the typed values takes them through Dados, which gathers the whole screen into one
 * structure. Testing the printer, generating a key and sending a test message can be done in any
 * order before concluding. Concluding checks the data, stores it and only then accepts the dialog.
 */
#include "ui/frm_assistente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "configuracao/secao_portas.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "fiscal/ecf.h"
#include "email/enviar_email.h"
#include "regras_configuracao/campos_config.h"
#include "operacoes_fiscais/chave_assinatura.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Trims both ends, so stray spaces around a typed value are not stored. The password is read
// without this helper.
std::string S(const QString& text) {
    return text.trimmed().toStdString();
}

// The name serves both as the widget's object name and as its key in campos_, so a renamed entry
// must also be renamed where Dados looks it up.
struct CampoAssistente {
    const char* nome;
    const char* rotulo;
};

constexpr CampoAssistente kCamposEmpresa[] = {
    {"EdtRazaoSocial", "Razão Social"},
    {"EdtCNPJ", "CNPJ"},
    {"EdtIE", "Inscrição Estadual"},
    {"EdtEndereco", "Endereço"},
    {"EdtBairro", "Bairro"},
    {"EdtCidade", "Cidade"},
    {"EdtUF", "UF"},
    {"EdtCep", "CEP"},
    {"EdtTelefone", "Telefone"},
};

constexpr CampoAssistente kCamposEmail[] = {
    {"EdtRemetente", "Remetente"},
    {"EdtEmail", "E-mail"},
    {"EdtSMTP", "Servidor SMTP (servidor:porta)"},
    {"EdtConta", "Conta"},
    {"EdtSenha", "Senha"},
};

constexpr char kAssuntoTeste[] = "ZorvECF: e-mail de teste";

}  // namespace

// The configuration is taken by value and moved into ini_, which the body already uses to describe
// the ports.
TFrmAssistente::TFrmAssistente(UIServices& ui, QWidget* parent, TConfiguracao ini)
    : QDialog(parent), ui_(ui), ini_(std::move(ini)) {
    setObjectName("FrmAssistente");
    setWindowTitle("ZorvECF — Primeira configuração");
    auto* principal = new QVBoxLayout(this);
    auto* pasta = new QLabel(Q("Pasta de dados: " + ProgramFolder()), this);
    pasta->setObjectName("LblPastaDados");
    principal->addWidget(pasta);

    // Adds a titled group to the main layout and returns it with its form. Groups appear in the
    // order of these calls.
    auto formulario = [&](const char* titulo, const char* nome) {
        auto* grupo = new QGroupBox(QString::fromUtf8(titulo), this);
        grupo->setObjectName(nome);
        principal->addWidget(grupo);
        return std::make_pair(grupo, new QFormLayout(grupo));
    };
    // Adds a labelled edit to a form and registers it in campos_. The buddy link and the
    // accessible name tie the label to its field for keyboard and screen reader use.
    auto campo = [&](QFormLayout* f, const CampoAssistente& c) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(c.nome);
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
        rotulo->setBuddy(edit);
        edit->setAccessibleName(QString::fromUtf8(c.rotulo));
        f->addRow(rotulo, edit);
        campos_[c.nome] = edit;
    };

    // Only the form is needed here. The group is voided because a structured binding must name
    // both parts, and the unused one could raise a warning.
    auto [empresa, fEmpresa] = formulario("Empresa", "GrpBxEmpresa");
    (void)empresa;
    for (const CampoAssistente& c : kCamposEmpresa) campo(fEmpresa, c);

    auto [impressora, fImpressora] = formulario("Impressora fiscal", "GrpBxImpressora");
    (void)impressora;
    CkBxSemImpressora = new QCheckBox("sem impressora fiscal", this);
    CkBxSemImpressora->setObjectName("CkBxSemImpressora");
    fImpressora->addRow(CkBxSemImpressora);
    CmbBxModelo = new QComboBox(this);
    CmbBxModelo->setObjectName("CmbBxModelo");
    // Two names of the shared model list are left out, so neither can be picked in this window.
    for (const char* modelo : kModelosImpressora)
        if (std::string(modelo) != "Procurar" && std::string(modelo) != "ecfNaoFiscal")
            CmbBxModelo->addItem(modelo);
    // The box is not editable, so this selects a model only if it is in the list; otherwise the
    // first entry stays selected.
    CmbBxModelo->setCurrentText("ecfBematech");
    auto* rotuloModelo = new QLabel("Modelo", this);
    rotuloModelo->setBuddy(CmbBxModelo);
    CmbBxModelo->setAccessibleName("Modelo");
    fImpressora->addRow(rotuloModelo, CmbBxModelo);
    CmbBxPorta = new QComboBox(this);
    CmbBxPorta->setObjectName("CmbBxPorta");
    // The visible text is a description, while the item's data holds the bare number: the third
    // entry describes COM3 and carries "3", which is what Dados reads as the port.
    for (int i = 1; i <= 4; ++i)
        CmbBxPorta->addItem(
            Q(SerialPortDescription("COM" + std::to_string(i), PortasConfiguradas(ini_))),
            QString::number(i));
    auto* rotuloPorta = new QLabel("Porta", this);
    rotuloPorta->setBuddy(CmbBxPorta);
    CmbBxPorta->setAccessibleName("Porta");
    fImpressora->addRow(rotuloPorta, CmbBxPorta);
    BttnTestar = new QPushButton("&Testar", this);
    BttnTestar->setObjectName("BttnTestar");
    LblImpressora = new QLabel(this);
    LblImpressora->setObjectName("LblImpressora");
    fImpressora->addRow(BttnTestar, LblImpressora);

    auto [chave, fChave] = formulario("Chave de assinatura dos arquivos fiscais", "GrpBxChave");
    (void)chave;
    BttnGerarChave = new QPushButton("&Gerar chave", this);
    BttnGerarChave->setObjectName("BttnGerarChave");
    LblChave = new QLabel(this);
    LblChave->setObjectName("LblChave");
    LblChave->setWordWrap(true);
    fChave->addRow(BttnGerarChave, LblChave);
    MmChavePublica = new QPlainTextEdit(this);
    MmChavePublica->setObjectName("MmChavePublica");
    MmChavePublica->setReadOnly(true);
    MmChavePublica->setAccessibleName("Chave pública");
    fChave->addRow(MmChavePublica);

    auto [email, fEmail] = formulario("E-mail (opcional)", "GrpBxEmail");
    GrpBxEmail = email;
    // A checkable group disables its contents while unchecked, so the e-mail fields and the test
    // button open up only once the operator ticks it. The same tick becomes ComEmail in Dados.
    GrpBxEmail->setCheckable(true);
    GrpBxEmail->setChecked(false);
    for (const CampoAssistente& c : kCamposEmail) campo(fEmail, c);
    // Must follow the loop above, which creates and registers this field.
    Campo("EdtSenha")->setEchoMode(QLineEdit::Password);
    CkBxConexaoSegura = new QCheckBox("Requer conexão segura (SSL)", this);
    CkBxConexaoSegura->setObjectName("CkBxConexaoSegura");
    CkBxConexaoSegura->setChecked(true);
    fEmail->addRow(CkBxConexaoSegura);
    BttnEnviarTeste = new QPushButton("&Enviar teste", this);
    BttnEnviarTeste->setObjectName("BttnEnviarTeste");
    fEmail->addRow(BttnEnviarTeste);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BttnConcluir = new QPushButton("&Concluir", this);
    BttnConcluir->setObjectName("BttnConcluir");
    BttnCancelar = new QPushButton("C&ancelar", this);
    BttnCancelar->setObjectName("BttnCancelar");
    botoes->addWidget(BttnConcluir);
    botoes->addWidget(BttnCancelar);
    principal->addLayout(botoes);

    // Enter concludes; the other buttons act only when clicked or pressed themselves.
    for (QPushButton* b : {BttnTestar, BttnGerarChave, BttnEnviarTeste, BttnCancelar})
        b->setAutoDefault(false);
    BttnConcluir->setDefault(true);
    connect(CkBxSemImpressora, &QCheckBox::toggled, this, [this] { AtualizarHabilitados(); });
    connect(BttnTestar, &QPushButton::clicked, this, [this] { BttnTestarClick(); });
    connect(BttnGerarChave, &QPushButton::clicked, this, [this] { BttnGerarChaveClick(); });
    connect(BttnEnviarTeste, &QPushButton::clicked, this, [this] { BttnEnviarTesteClick(); });
    connect(BttnConcluir, &QPushButton::clicked, this, [this] { BttnConcluirClick(); });
    connect(BttnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The toggled signal fires only on a change, so the initial state is applied by hand.
    AtualizarHabilitados();
}

// Disabling keeps the chosen model and port, so clearing the box brings them back. Dados still
// reports both, and SemImpressoraFiscal tells whether they count.
void TFrmAssistente::AtualizarHabilitados() {
    const bool comImpressora = !CkBxSemImpressora->isChecked();
    CmbBxModelo->setEnabled(comImpressora);
    CmbBxPorta->setEnabled(comImpressora);
    BttnTestar->setEnabled(comImpressora);
}

// Takes a fresh copy of the screen on each call without checking anything. Disabled fields are
// read too, so ComEmail and SemImpressoraFiscal must be consulted to know which parts apply.
TDadosAssistente TFrmAssistente::Dados() const {
    TDadosAssistente d;
    d.RazaoSocial = S(Campo("EdtRazaoSocial")->text());
    d.CNPJ = S(Campo("EdtCNPJ")->text());
    d.IE = S(Campo("EdtIE")->text());
    d.Endereco = S(Campo("EdtEndereco")->text());
    d.Bairro = S(Campo("EdtBairro")->text());
    d.Cidade = S(Campo("EdtCidade")->text());
    d.UF = S(Campo("EdtUF")->text());
    d.Cep = S(Campo("EdtCep")->text());
    d.Telefone = S(Campo("EdtTelefone")->text());
    d.SemImpressoraFiscal = CkBxSemImpressora->isChecked();
    d.ImprFiscal = S(CmbBxModelo->currentText());
    d.Porta = S(CmbBxPorta->currentData().toString());
    // Comes from the member set by BttnGerarChaveClick rather than from a widget.
    d.ChavePrivada = chavePrivada_;
    d.ComEmail = GrpBxEmail->isChecked();
    d.Email.Remetente = S(Campo("EdtRemetente")->text());
    d.Email.Endereco = S(Campo("EdtEmail")->text());
    d.Email.SMTP = S(Campo("EdtSMTP")->text());
    d.Email.Conta = S(Campo("EdtConta")->text());
    // Read without trimming, since a space at either end may belong to the password.
    d.Email.Senha = Campo("EdtSenha")->text().toStdString();
    d.Email.RequerConexaoSegura = CkBxConexaoSegura->isChecked();
    return d;
}

// Tries the model and port on the screen, before anything is saved. Success shows the model and
// serial number that came back from the test; failure changes the label and shows the exception's
// message.
void TFrmAssistente::BttnTestarClick() {
    const TDadosAssistente d = Dados();
    LblImpressora->setText("Testando...");
    ui_.SetHourglass(true);
    try {
        const TImpressoraTestada achada = TestarImpressora(ui_, ini_, d.ImprFiscal, d.Porta);
        ui_.SetHourglass(false);
        LblImpressora->setText(
            Q("Impressora " + achada.Modelo + ", número de série " + achada.NumSerie));
    } catch (const std::exception& e) {
        // Restored before the message box, so the operator does not answer it under a wait cursor.
        // The success path restores it as well.
        ui_.SetHourglass(false);
        LblImpressora->setText("Impressora não respondeu");
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

void TFrmAssistente::BttnGerarChaveClick() {
    const std::optional<TChaveGerada> gerada = GerarChaveNaPastaDoPrograma(ui_);
    // No result means no new key, so the key shown and the value kept from an earlier click stay
    // as they were.
    if (!gerada) return;
    // Keeps the key file's constant, not the key itself; only the public part is put on the
    // screen.
    chavePrivada_ = kArquivoChavePrivada;
    MmChavePublica->setPlainText(Q(gerada->PublicaPEM));
    LblChave->setText(Q("Chave pública salva em " + gerada->ArquivoPublica +
                        " (entregue-a à Secretaria da Fazenda)."));
}

void TFrmAssistente::BttnEnviarTesteClick() {
    const TDadosAssistente d = Dados();
    // Of the typed values, only the server's port is checked here, and without it no sending is
    // tried.
    if (!SMTPTemPorta(d.Email.SMTP)) {
        ui_.MessageBox(kMsgPortaSMTP, MsgIcon::Warning, MsgButtons::OK);
        return;
    }
    // The message goes to the shop's own address; EnviarEmail says how it went.
    EnviarEmail(ui_, ini_, d.Email.SMTP, "", d.Email.Conta, d.Email.Senha, d.Email.Endereco,
                kAssuntoTeste, "Este é um e-mail de teste do ZorvECF.", "");
}

// Each failure returns before accept, leaving the window open with what was typed so that the
// operator can correct it and try again.
void TFrmAssistente::BttnConcluirClick() {
    const TDadosAssistente d = Dados();
    // An empty text means that the data passed; otherwise it is the message to show.
    if (std::string erro = VerificarDadosAssistente(d); !erro.empty()) {
        ui_.MessageBox(erro, MsgIcon::Warning, MsgButtons::OK);
        return;
    }
    try {
        GravarDadosAssistente(ini_, d);
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    accept();
}

}  // namespace zorv
