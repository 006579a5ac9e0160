#include "ui/frm_zorvecf.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>

#include "core/abort.h"
#include "core/clock.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "sale/payment_forms.h"
#include "ui/frm_backup.h"
#include "ui/instances.h"
#include "ui/main_window_rules.h"

namespace zorv {
namespace {

constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 700;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The picture shown until a logo file is found.
QPixmap BuiltInLogo() {
    QPixmap logo(200, 60);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(16);
    painter.setFont(font);
    painter.setPen(QColor(0, 70, 140));
    painter.drawText(logo.rect(), Qt::AlignCenter, QString::fromUtf8("ZorvComércio"));
    return logo;
}

// Runs one step of the first show or the close; a failure is shown with its own message
// (EAbort has shown its message already) and reported as false.
template <typename Step>
bool RunStep(Step&& step) {
    try {
        step();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        UI().MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return false;
    } catch (...) {
        UI().MessageBox("Erro inesperado.", MsgIcon::Error, MsgButtons::OK);
        return false;
    }
}

}  // namespace

TFrmZorvECF::TFrmZorvECF(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("FrmZorvECF");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    CriarControles();
    FormCreate();
}

TFrmZorvECF::~TFrmZorvECF() = default;

void TFrmZorvECF::CriarControles() {
    PnlCentral = new QWidget(this);
    PnlCentral->setObjectName("PnlCentral");
    PnlCentral->resize(kPanelWidth, kPanelHeight);

    EdtVlrUntr = new QLineEdit("0,00", PnlCentral);
    EdtVlrUntr->setObjectName("EdtVlrUntr");
    EdtVlrUntr->setGeometry(600, 60, 120, 24);
    EdtVlrUntr->setAlignment(Qt::AlignRight);

    LstBxVlrTotl = new QListWidget(PnlCentral);
    LstBxVlrTotl->setObjectName("LstBxVlrTotl");
    LstBxVlrTotl->setGeometry(860, 130, 120, 320);
    LstBxVlrTotl->setFocusPolicy(Qt::NoFocus);

    LbelContRegistros = new QLabel(PnlCentral);
    LbelContRegistros->setObjectName("LbelContRegistros");
    LbelContRegistros->setGeometry(10, 460, 200, 20);

    EdtParaContarRegistros = new QLineEdit(PnlCentral);
    EdtParaContarRegistros->setObjectName("EdtParaContarRegistros");
    EdtParaContarRegistros->setVisible(false);
    connect(EdtParaContarRegistros, &QLineEdit::textChanged, this,
            [this] { EdtParaContarRegistrosChange(); });

    CmbBxFormaPgto = new QComboBox(PnlCentral);
    CmbBxFormaPgto->setObjectName("CmbBxFormaPgto");
    CmbBxFormaPgto->setEditable(true);  // its text stays apart from the list, as typed or picked
    CmbBxFormaPgto->setGeometry(600, 560, 220, 24);
    for (const std::string& entry : FormasPagamentoPadrao()) CmbBxFormaPgto->addItem(Q(entry));
    CmbBxFormaPgto->setEditText(Q(kFormasPagamentoPadrao[0]));

    ImgLogo = new QLabel(PnlCentral);
    ImgLogo->setObjectName("ImgLogo");
    ImgLogo->setGeometry(10, 630, 200, 60);
    ImgLogo->setScaledContents(true);
    ImgLogo->setPixmap(BuiltInLogo());

    LbelConexaoImpressora = new QLabel("IMPRESSORA DESCONECTADA", PnlCentral);
    LbelConexaoImpressora->setObjectName("LbelConexaoImpressora");
    LbelConexaoImpressora->setGeometry(230, 670, 260, 20);

    LbelEmpresa = new QLabel(PnlCentral);
    LbelEmpresa->setObjectName("LbelEmpresa");
    LbelEmpresa->setGeometry(500, 670, 490, 20);
    LbelEmpresa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    MemoRascunho = new QPlainTextEdit(this);
    MemoRascunho->setObjectName("MemoRascunho");
    MemoRascunho->setVisible(false);
}

void TFrmZorvECF::FormCreate() {
    ECFTemporarioCarregado = false;
    AliquotasCarregadas = false;

    Settings.Load();

    // Cancelling the box keeps the stored name, since the proposed text comes back.
    Settings.Empresa_UsuarioAtual = UI().InputBox(
        "Confirme seu nome", "Entre com o nome do usuário:", Settings.Empresa_UsuarioAtual);

    QRect area = screen() ? screen()->geometry() : QRect(0, 0, kPanelWidth, kPanelHeight);
    PanelOrigin origin =
        CentralizarPainel(area.width(), area.height(), PnlCentral->width(), PnlCentral->height());
    PnlCentral->move(origin.left, origin.top);
    setWindowState(Qt::WindowMaximized);
}

void TFrmZorvECF::FormShow() {
    EdtParaContarRegistrosChange();
    CarregarLogotipo();
    AbrirTabelasProdutosClientes();
    // A printer that cannot be activated leaves title, decimals, database file, pending sale
    // and payment forms as they were for this run.
    if (!ConectarImpressoraFiscal()) return;
    AtualizarTituloEmpresa();
    AjustarDecimaisPreco();
    if (!CarregarVendaPendente()) return;
    CarregarListaFormasPagamento();
}

void TFrmZorvECF::AbrirTabelasProdutosClientes() {
    try {
        if (Hooks.AbrirTabelas) Hooks.AbrirTabelas();
    } catch (...) {
        // The sale screen opens anyway; later lookups try to open the tables again.
        UI().MessageBox("Erro ao abrir o banco de dados.", MsgIcon::Information, MsgButtons::OK);
    }
}

bool TFrmZorvECF::ConectarImpressoraFiscal() {
    if (!Settings.UtilizaImpressoraFiscal) return true;
    return RunStep([this] {
        if (Hooks.ConectarECF) Hooks.ConectarECF();
    });
}

bool TFrmZorvECF::CarregarVendaPendente() {
    return RunStep([this] {
        if (Hooks.CarregarECFTemporario_Absolute) Hooks.CarregarECFTemporario_Absolute();
    });
}

void TFrmZorvECF::CarregarLogotipo() {
    QString path = Q(TranslatePath(kArquivoLogotipo));
    if (!QFileInfo::exists(path)) return;
    QPixmap logo;
    if (logo.load(path)) ImgLogo->setPixmap(logo);  // an unreadable picture keeps the built-in
}

void TFrmZorvECF::AtualizarTituloEmpresa() {
    setWindowTitle(Q(TituloJanelaPrincipal(Settings.Empresa_RazaoSocial)));
    LbelEmpresa->setText(Q(Settings.Empresa_RazaoSocial));
}

void TFrmZorvECF::AjustarDecimaisPreco() {
    PriceFormat format = FormatoPrecoUnitario(Settings.Empresa_QtdeDecimais);
    decimaisPreco_ = format.decimals;
    formatoPreco_ = format.displayFormat;
    EdtVlrUntr->setProperty("Decimals", decimaisPreco_);
    EdtVlrUntr->setProperty("DisplayFormat", Q(formatoPreco_));
}

void TFrmZorvECF::CarregarListaFormasPagamento() {
    RunStep([this] {
        std::vector<std::string> entries = CarregarFormasPagamento();
        QString shown = CmbBxFormaPgto->currentText();  // the load does not change the choice
        CmbBxFormaPgto->clear();
        for (const std::string& entry : entries) CmbBxFormaPgto->addItem(Q(entry));
        CmbBxFormaPgto->setEditText(shown);
    });
}

void TFrmZorvECF::FecharJanela() {
    close();
}

void TFrmZorvECF::FormClose() {
    if (closed_) return;
    closed_ = true;

    RunStep([this] {
        if (Hooks.DesativarECF) Hooks.DesativarECF();
    });
    // Saved before the backup question, so the settings survive a failed copy.
    RunStep([this] { Settings.Save(); });

    if (UI().MessageBox("Deseja fazer a cópia de segurança automática agora?",
                        MsgIcon::Confirmation, MsgButtons::YesNo) == MsgAnswer::Yes)
        FazerBackupAoFechar();
}

void TFrmZorvECF::FazerBackupAoFechar() {
    ArquivoBackup = CaminhoArquivoBackup(Now());
    if (!Hooks.CopiaSeguranca) return;
    if (FrmBackup) FrmBackup->Mostrar();
    UI().SetHourglass(true);
    // The copy creates the backup folder itself. A failed copy is reported and the program
    // still ends: the settings are already saved.
    RunStep([this] { Hooks.CopiaSeguranca(ArquivoBackup); });
    UI().SetHourglass(false);
    if (FrmBackup) FrmBackup->close();
}

void TFrmZorvECF::AtualizarConexaoImpressora(bool ativo) {
    LbelConexaoImpressora->setText(ativo ? "IMPRESSORA CONECTADA" : "IMPRESSORA DESCONECTADA");
}

void TFrmZorvECF::EdtParaContarRegistrosChange() {
    LbelContRegistros->setText(Q(TextoContadorRegistros(QuantidadeItens())));
}

int TFrmZorvECF::QuantidadeItens() const {
    return LstBxVlrTotl->count();
}

void TFrmZorvECF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFrmZorvECF::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TFrmZorvECF::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        FecharJanela();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zorv
