#include "ui/frm_zorvecf.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>

#include "core/abort.h"
#include "core/clock.h"
#include "core/number_format.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "dados/backup.h"
#include "dados/dm1.h"
#include "venda/ponte_ecf.h"
#include "venda/fabricante.h"
#include "venda/impressora_venda.h"
#include "venda/formas_pagamento.h"
#include "venda/resolucao_vendas.h"
#include "venda/venda_pendente.h"
#include "ui/executar_passo.h"
#include "ui/frm_backup.h"
#include "ui/regras_janela_principal.h"
#include "ui/servicos_tela_venda.h"

namespace zorv {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TFrmZorvECF::TFrmZorvECF(TContextoVenda& contexto, UIServices& ui, const Clock& relogio,
                         const MonotonicClock& relogioMonotonico, QWidget* parent, QSize tela)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      contexto_(contexto),
      ui_(ui),
      relogio_(relogio),
      relogioMonotonico_(relogioMonotonico),
      tela_(tela),
      relogioLeitor_(&relogioMonotonico) {
    if (!tela_.isValid()) {
        QScreen* principal = QGuiApplication::primaryScreen();
        tela_ = principal ? principal->geometry().size() : QSize(1366, 768);
    }
    setObjectName("FrmZorvECF");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    CriarControles();
    LigarTeclado();
    FormCreate();
}

TFrmZorvECF::~TFrmZorvECF() = default;

void TFrmZorvECF::FormCreate() {
    ECFTemporarioCarregado = false;
    Aliquotas.Carregadas = false;

    Settings.Load(contexto_.Configuracao);

    // Cancelling the box keeps the stored name, since the proposed text comes back.
    Settings.Empresa_UsuarioAtual = ui_.InputBox(
        "Confirme seu nome", "Entre com o nome do usuário:", Settings.Empresa_UsuarioAtual);

    PanelOrigin origin =
        CentralizarPainel(tela_.width(), tela_.height(), PnlCentral->width(), PnlCentral->height());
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
    ResolverVendasNaPartida();
}

void TFrmZorvECF::ResolverVendasNaPartida() {
    if (!Settings.UtilizaImpressoraFiscal) return;
    // Sales the last run left printing are settled from the printer, on the configured
    // database, before the first sale.
    TImpressoraVenda* impressora = Impressora();
    if (!impressora) return;
    if (contexto_.Dados)
        ExecutarPasso(ui_, [&] { ResolverVendasImprimindo(ui_, *contexto_.Dados, *impressora); });
    // A coupon left open when the program or the power last went down by a sale of no record
    // is dealt with now, not at the first sale.
    ExecutarPasso(ui_, [&] { LiberarImpressora(ui_, *impressora, false); });
}

void TFrmZorvECF::AbrirTabelasProdutosClientes() {
    try {
        if (contexto_.Servicos) contexto_.Servicos->AbrirTabelas();
    } catch (...) {
        // The sale screen opens anyway; later lookups try to open the tables again.
        ui_.MessageBox(kMsgErroAbrirBanco, MsgIcon::Information, MsgButtons::OK);
    }
}

bool TFrmZorvECF::ConectarImpressoraFiscal() {
    if (!Settings.UtilizaImpressoraFiscal) return true;
    if (!ExecutarPasso(ui_, [this] {
            if (TImpressoraVenda* impressora = Impressora()) impressora->ConectarECF();
        }))
        return false;
    return true;
}

bool TFrmZorvECF::CarregarVendaPendente() {
    return ExecutarPasso(ui_, [this] { CarregarECFTemporario_Absolute(); });
}

void TFrmZorvECF::CarregarECFTemporario_Absolute() {
    if (ECFTemporarioCarregado) return;
    ECFTemporarioCarregado = true;
    TDM1* dm = contexto_.Dados;
    if (!dm) return;
    dm->Configuracao.FonteDados = Settings.FonteDados;
    dm->Configuracao.MultiUsuario = Settings.MultiUsuario;
    // The tables opened before are closed by the re-opening; lookups open them again.
    dm->AbrirBancoConfigurado();
    std::optional<VendaPendente> pendente = LerVendaPendente(*dm, ui_);
    if (!pendente) return;

    // Shown exactly as stored: no lookup, no recalculation, the counter left as it was.
    ColocarVendaPendente(*pendente, Venda);
    EdtCPFCNPJClie->setText(Q(pendente->CPFCNPJ));
    (pendente->AVista ? RdBttnVista : RdBttnPrazo)->setChecked(true);
    DesenharItens();
    MostrarTotais();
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
    EdtVlrUntr->setText(Q(FormatFloat(formatoPreco_, 0)));
}

void TFrmZorvECF::CarregarListaFormasPagamento() {
    ExecutarPasso(ui_, [this] {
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

    ExecutarPasso(ui_, [this] {
        if (TImpressoraVenda* impressora = Impressora()) impressora->DesativarECF();
    });
    // Saved before the backup question, so the settings survive a failed copy.
    ExecutarPasso(ui_, [this] { Settings.Save(contexto_.Configuracao); });

    if (ui_.MessageBox("Deseja fazer a cópia de segurança automática agora?", MsgIcon::Confirmation,
                       MsgButtons::YesNo) == MsgAnswer::Yes)
        FazerBackupAoFechar();
}

void TFrmZorvECF::FazerBackupAoFechar() {
    ArquivoBackup = CaminhoBackup(relogio_.Now());
    TServicosTelaVenda* servicos = contexto_.Servicos;
    if (!servicos) return;
    TFrmBackup* progresso = contexto_.Backup;
    if (progresso) progresso->Mostrar();
    ui_.SetHourglass(true);
    // The copy creates the backup folder itself. A failed copy is reported and the program
    // still ends: the settings are already saved.
    const bool gravada = ExecutarPasso(ui_, [&] { servicos->CopiaSeguranca(ArquivoBackup); });
    ui_.SetHourglass(false);
    if (progresso) progresso->close();
    if (gravada)
        ui_.MessageBox(kMsgCopiaGravadaEm + ArquivoBackup, MsgIcon::Information, MsgButtons::OK);
}

void TFrmZorvECF::CarregarIndicesAliquotasImpressora() {
    if (TImpressoraVenda* impressora = Impressora())
        impressora->CarregarIndicesAliquotasImpressora();
}

void TFrmZorvECF::AtualizarConexaoImpressora(bool ativo) {
    LbelConexaoImpressora->setText(ativo ? kImpressoraConectada : kImpressoraDesconectada);
}

void TFrmZorvECF::MostrarSituacaoImpressora(const std::string& texto) {
    LbelConexaoImpressora->setText(Q(texto));
}

void TFrmZorvECF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFrmZorvECF::closeEvent(QCloseEvent* event) {
    // Items on the screen are not thrown away by a stray F10 or click: No keeps the sale.
    if (!closed_ && Venda.Quantidade() > 0 &&
        ui_.MessageBox(kMsgVendaEmAndamento, MsgIcon::Confirmation, MsgButtons::YesNo, "",
                       MsgAnswer::No) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

}  // namespace zorv
