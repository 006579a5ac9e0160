/*
 * Shows the sales report of a period: totals, charts, the list of sales with their items, a
 * comparison with the printer, and exports to CSV and PDF. A period change or the update button
 * leads to BttnAtualizarClick, which hands a numbered request to calculo_; the answer is queued
 * back to the window, and ReceberRelatorio keeps it only if it belongs to the latest request. The
 * report, its sales and the printer comparisons are then held in relatorio_, vendas_ and
 * conciliacoes_, from which the tables, the reprint and the exports work without calculating
 * again. A new report clears the comparisons, since these were made for the former one.
 */
#include "ui/frm_relatorios.h"

#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "core/clock.h"
#include "core/number_format.h"
#include "core/paths.h"
#include "core/ui_services.h"
#include "dados/database.h"
#include "relatorios/calculo_relatorios.h"
#include "relatorios/csv_relatorio.h"
#include "ui/graficos_relatorio.h"
#include "ui/pdf_relatorio.h"

namespace zorv {

namespace {

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// For literals with accented letters, which are UTF-8 in this source.
QString U(const char* texto) {
    return QString::fromUtf8(texto);
}

// Money with its symbol, for example 18.5 as "R$ 18,50".
std::string Reais(double v) {
    return "R$ " + FormatFloat("###,##0.00", v);
}

// The entries of the period box, in their order; the last one takes the two dates.
const char* const kPeriodos[] = {"Hoje", "Ontem", "Esta semana", "Este mês", "Entre as datas"};
// Index of the last entry of kPeriodos. The other indexes are cast to TPeriodoProposto in
// CmbBxPeriodoChange, so the order of the entries has to follow that enum, and an entry added
// before the last moves this number.
constexpr int kEntreDatas = 4;

// The hourglass for as long as the work runs, also when it raises.
class Ampulheta {
  public:
    explicit Ampulheta(UIServices& ui) : ui_(ui) { ui_.SetHourglass(true); }
    ~Ampulheta() { ui_.SetHourglass(false); }

  private:
    UIServices& ui_;
};

// Adds a labelled row to the form. The buddy makes the letter after '&' move the focus to the
// field, and the accessible name is the same text without the mark: "&Período" becomes "Período".
QLabel* Rotular(QFormLayout* form, const char* rotulo, QWidget* campo) {
    auto* label = new QLabel(U(rotulo));
    label->setBuddy(campo);
    campo->setAccessibleName(U(rotulo).remove('&'));
    form->addRow(label, campo);
    return label;
}

// Places a caption and its bold value side by side and returns the value label, which
// MostrarTotais fills later. Each logical column takes two of the grid: coluna 2 uses grid columns
// 4 and 5.
QLabel* Total(QGridLayout* grade, int linha, int coluna, const char* rotulo, const char* nome) {
    auto* titulo = new QLabel(U(rotulo));
    auto* valor = new QLabel;
    valor->setObjectName(nome);
    valor->setAccessibleName(U(rotulo));
    QFont fonte = valor->font();
    fonte.setBold(true);
    valor->setFont(fonte);
    grade->addWidget(titulo, linha, coluna * 2);
    grade->addWidget(valor, linha, coluna * 2 + 1);
    return valor;
}

// The view starts without a chart of the report; MostrarGraficos sets one when a result arrives.
QChartView* NovoGrafico(const char* nome, const char* rotulo) {
    auto* vista = new QChartView;
    vista->setObjectName(nome);
    vista->setAccessibleName(U(rotulo));
    vista->setRenderHint(QPainter::Antialiasing);
    vista->setMinimumSize(280, 200);
    return vista;
}

// Creates an empty read-only table. Selecting whole rows, one at a time, lets the handlers treat
// the current row as the chosen sale.
QTableWidget* NovaTabela(const char* nome, const char* rotulo, const QStringList& colunas) {
    auto* tabela = new QTableWidget(0, static_cast<int>(colunas.size()));
    tabela->setObjectName(nome);
    tabela->setAccessibleName(U(rotulo));
    tabela->setHorizontalHeaderLabels(colunas);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setStretchLastSection(true);
    return tabela;
}

// The row must already exist through setRowCount. The table takes ownership of the item and
// deletes the one it replaces.
void Celula(QTableWidget* tabela, int linha, int coluna, const std::string& texto,
            bool numero = false) {
    auto* item = new QTableWidgetItem(Q(texto));
    if (numero) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tabela->setItem(linha, coluna, item);
}

QPushButton* Botao(const char* nome, const char* texto) {
    auto* botao = new QPushButton(U(texto));
    botao->setObjectName(nome);
    return botao;
}

}  // namespace

// The Qt::Window flag makes this a window of its own even when it has a parent. The first entry of
// the period box is current from the start, so the last call fills in today's dates and asks for
// the first report at once.
TFrmRelatorios::TFrmRelatorios(TServicoRelatorios& servico, TAcoesRelatorios acoes, UIServices& ui,
                               const Clock& relogio, QWidget* parent)
    : QWidget(parent, Qt::Window),
      servico_(servico),
      acoes_(std::move(acoes)),
      ui_(ui),
      relogio_(relogio) {
    setObjectName("FrmRelatorios");
    setWindowTitle(U("Relatórios"));
    // Esc leaves the reports, as it leaves every other window the cashier opens from the sale.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    MontarTela();
    CmbBxPeriodoChange();
}

TFrmRelatorios::~TFrmRelatorios() {
    calculo_.reset();  // no result is posted to the window once it goes
}

// Builds the widgets first and connects the signals last, because the handlers use fields that are
// created at different points along the way.
void TFrmRelatorios::MontarTela() {
    auto* principal = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    auto* formPeriodo = new QFormLayout;
    CmbBxPeriodo = new QComboBox;
    CmbBxPeriodo->setObjectName("CmbBxPeriodo");
    // Adding the first entry already changes the current index. No handler is connected yet, which
    // matters because the date boxes do not exist at this point.
    for (const char* periodo : kPeriodos) CmbBxPeriodo->addItem(U(periodo));
    Rotular(formPeriodo, "&Período", CmbBxPeriodo);
    EdtDataInicial = new QLineEdit;
    EdtDataInicial->setObjectName("EdtDataInicial");
    // The mask limits typing to digits in date positions but does not make them a real date;
    // BttnAtualizarClick deals with dates that are refused.
    EdtDataInicial->setInputMask("99/99/9999");
    Rotular(formPeriodo, "&De", EdtDataInicial);
    EdtDataFinal = new QLineEdit;
    EdtDataFinal->setObjectName("EdtDataFinal");
    EdtDataFinal->setInputMask("99/99/9999");
    Rotular(formPeriodo, "&Até", EdtDataFinal);
    topo->addLayout(formPeriodo);

    auto* grade = new QGridLayout;
    LbelVendas = Total(grade, 0, 0, "Vendas", "LbelVendas");
    LbelItens = Total(grade, 1, 0, "Itens", "LbelItens");
    LbelCanceladas = Total(grade, 2, 0, "Canceladas", "LbelCanceladas");
    LbelTotalBruto = Total(grade, 0, 1, "Total bruto", "LbelTotalBruto");
    LbelDescontos = Total(grade, 1, 1, "Descontos", "LbelDescontos");
    LbelTotalLiquido = Total(grade, 0, 2, "Total líquido", "LbelTotalLiquido");
    LbelTicketMedio = Total(grade, 1, 2, "Ticket médio", "LbelTicketMedio");
    topo->addLayout(grade, 1);

    auto* botoes = new QVBoxLayout;
    QPushButton* atualizar = Botao("BttnAtualizar", "&Atualizar");
    QPushButton* csv = Botao("BttnExportarCSV", "Exportar &CSV");
    QPushButton* pdf = Botao("BttnExportarPDF", "Exportar P&DF");
    botoes->addWidget(atualizar);
    botoes->addWidget(csv);
    botoes->addWidget(pdf);
    topo->addLayout(botoes);
    principal->addLayout(topo);
    LbelSituacao = new QLabel;
    LbelSituacao->setObjectName("LbelSituacao");
    LbelSituacao->setAccessibleName(U("Situação do relatório"));
    principal->addWidget(LbelSituacao);

    auto* abas = new QTabWidget;
    abas->setObjectName("PgCtrlRelatorios");
    auto* graficos = new QWidget;
    auto* gradeGraficos = new QGridLayout(graficos);
    GrfPorHora = NovoGrafico("GrfPorHora", "Vendas por hora");
    GrfPorDia = NovoGrafico("GrfPorDia", "Vendas por dia");
    GrfProdutos = NovoGrafico("GrfProdutos", "10 produtos mais vendidos");
    GrfFormasPagamento = NovoGrafico("GrfFormasPagamento", "Formas de pagamento");
    gradeGraficos->addWidget(GrfPorHora, 0, 0);
    gradeGraficos->addWidget(GrfPorDia, 0, 1);
    gradeGraficos->addWidget(GrfProdutos, 1, 0);
    gradeGraficos->addWidget(GrfFormasPagamento, 1, 1);
    abas->addTab(graficos, U("&Gráficos"));

    auto* paginaVendas = new QWidget;
    auto* layoutVendas = new QVBoxLayout(paginaVendas);
    auto* divisor = new QSplitter(Qt::Vertical);
    TbVendasLista = NovaTabela("TbVendasLista", "Vendas do período",
                               {"Venda", "Data e hora", "Operador", "Documento", U("Situação"),
                                "COO", "Forma de pagamento", "Bruto", "Desconto", U("Líquido")});
    TbItensVenda = NovaTabela(
        "TbItensVenda", "Itens da venda",
        {U("Código"), U("Descrição"), "Unidade", "Quantidade", U("Valor unitário"), "Total"});
    divisor->addWidget(TbVendasLista);
    divisor->addWidget(TbItensVenda);
    layoutVendas->addWidget(divisor);
    QPushButton* reimprimir = Botao("BttnReimprimir", "&Reimprimir orçamento");
    layoutVendas->addWidget(reimprimir, 0, Qt::AlignLeft);
    abas->addTab(paginaVendas, U("&Vendas"));

    auto* paginaConferencia = new QWidget;
    auto* layoutConferencia = new QVBoxLayout(paginaConferencia);
    QPushButton* conferir = Botao("BttnConferir", "Conferir o dia com a &impressora");
    // Without a function that reads the printer there is nothing to compare, so the button stays
    // disabled.
    conferir->setEnabled(static_cast<bool>(acoes_.DadosImpressora));
    MemConferencia = new QPlainTextEdit;
    MemConferencia->setObjectName("MemConferencia");
    MemConferencia->setAccessibleName(U("Conferência com a impressora"));
    MemConferencia->setReadOnly(true);
    layoutConferencia->addWidget(conferir, 0, Qt::AlignLeft);
    layoutConferencia->addWidget(MemConferencia);
    abas->addTab(paginaConferencia, U("C&onferência"));
    principal->addWidget(abas, 1);

    connect(CmbBxPeriodo, &QComboBox::currentIndexChanged, this, [this] { CmbBxPeriodoChange(); });
    connect(atualizar, &QPushButton::clicked, this, [this] { BttnAtualizarClick(); });
    connect(csv, &QPushButton::clicked, this, [this] { BttnExportarCSVClick(); });
    connect(pdf, &QPushButton::clicked, this, [this] { BttnExportarPDFClick(); });
    connect(reimprimir, &QPushButton::clicked, this, [this] { BttnReimprimirClick(); });
    connect(conferir, &QPushButton::clicked, this, [this] { BttnConferirClick(); });
    // Selecting a sale loads its items on demand, so the report itself does not have to bring the
    // items of the whole period.
    connect(TbVendasLista, &QTableWidget::itemSelectionChanged, this,
            [this] { TbVendasListaSelecao(); });
    resize(1000, 720);
}

// A ready-made period fills both dates, locks them and asks for the report. "Entre as datas" only
// unlocks them, leaving the former dates as a starting point, and the report waits for the update
// button.
void TFrmRelatorios::CmbBxPeriodoChange() {
    int qual = CmbBxPeriodo->currentIndex();
    bool datas = qual == kEntreDatas;
    EdtDataInicial->setReadOnly(!datas);
    EdtDataFinal->setReadOnly(!datas);
    if (datas) {
        EdtDataInicial->setFocus();
        return;
    }
    TPeriodoRelatorio periodo =
        PeriodoProposto(static_cast<TPeriodoProposto>(qual), relogio_.Now());
    EdtDataInicial->setText(Q(DateToStr(periodo.De)));
    EdtDataFinal->setText(Q(DateToStr(periodo.Ate)));
    BttnAtualizarClick();
}

// Reads the period from the two boxes and asks for its report. It returns before the result
// exists; ReceberRelatorio shows it later. A refused date sends the focus back to the first box,
// while a failure to start the calculation only shows its message.
void TFrmRelatorios::BttnAtualizarClick() {
    TPeriodoRelatorio periodo;
    try {
        periodo = PeriodoDasDatas(EdtDataInicial->text().toStdString(),
                                  EdtDataFinal->text().toStdString());
    } catch (const std::invalid_argument& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        EdtDataInicial->setFocus();
        return;
    }
    try {
        // Created on the first request and kept for the later ones. If this raises, calculo_ stays
        // empty and the next click tries again.
        if (!calculo_) {
            TDatabase& banco = servico_.Banco();
            banco.Motor();  // connected here first: the worker copies its settings
            calculo_ = std::make_unique<TCalculoRelatorios>(banco, [this](TResultadoRelatorio r) {
                // Shared so that the queued lambda can be copied without copying the whole report;
                // the content is moved out once, when the window receives it.
                auto resultado = std::make_shared<TResultadoRelatorio>(std::move(r));
                // Queued to the window's event loop, because widgets may only be touched from
                // their own thread.
                QMetaObject::invokeMethod(
                    this, [this, resultado] { ReceberRelatorio(std::move(*resultado)); },
                    Qt::QueuedConnection);
            });
        }
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    // The callback only queues its result, so ReceberRelatorio cannot run before this method has
    // returned to the event loop and pedido_ already holds the new number, however fast the
    // calculation is.
    pedido_ = calculo_->Pedir(periodo);
    LbelSituacao->setText(U("Calculando o relatório de ") + Q(periodo.Texto()) + U("…"));
}

// Takes a finished calculation on the window's thread. If request 3 ends after request 4 was made,
// pedido_ is 4 and result 3 is dropped, so a slow old period cannot replace a newer one. On an
// error the previous report, its sales and its comparisons stay in place.
void TFrmRelatorios::ReceberRelatorio(TResultadoRelatorio r) {
    if (r.Pedido != pedido_) return;  // a newer period was asked for since
    recebido_ = r.Pedido;
    LbelSituacao->clear();
    if (!r.Erro.empty()) {
        ui_.MessageBox(r.Erro, MsgIcon::Error, MsgButtons::OK);
        return;
    }
    relatorio_ = std::move(r.Relatorio);
    vendas_ = std::move(r.Vendas);
    // The comparisons go into both exports; keeping them would attach them to a report they were
    // not made for.
    conciliacoes_.clear();
    MemConferencia->clear();
    MostrarTotais();
    MostrarGraficos();
    MostrarVendas();
}

// Copies the totals to their labels without calculating. The cancelled sales show their number and
// their value together, such as "2 (R$ 18,50)".
void TFrmRelatorios::MostrarTotais() {
    const TTotaisRelatorio& t = relatorio_.Totais;
    LbelVendas->setText(QString::number(t.Vendas));
    LbelItens->setText(QString::number(t.Itens));
    LbelCanceladas->setText(QString::number(t.Canceladas) + " (" + Q(Reais(t.TotalCancelado)) +
                            ")");
    LbelTotalBruto->setText(Q(Reais(t.TotalBruto)));
    LbelDescontos->setText(Q(Reais(t.Descontos)));
    LbelTotalLiquido->setText(Q(Reais(t.TotalLiquido)));
    LbelTicketMedio->setText(Q(Reais(t.TicketMedio)));
}

void TFrmRelatorios::MostrarGraficos() {
    // Each view takes the new chart and deletes the one it showed.
    GrfPorHora->setChart(GraficoPorHora(relatorio_));
    GrfPorDia->setChart(GraficoPorDia(relatorio_));
    GrfProdutos->setChart(GraficoProdutos(relatorio_));
    GrfFormasPagamento->setChart(GraficoFormasPagamento(relatorio_));
}

// Fills the list so that row i is vendas_[i]. The selection and reprint handlers rely on this, so
// sorting the table on screen would make them pick the wrong sale. The items are emptied first
// because they belonged to a sale of the former list.
void TFrmRelatorios::MostrarVendas() {
    TbItensVenda->setRowCount(0);
    TbVendasLista->setRowCount(static_cast<int>(vendas_.size()));
    for (int i = 0; i < static_cast<int>(vendas_.size()); ++i) {
        const TVendaListada& v = vendas_[static_cast<size_t>(i)];
        // An Id of zero or less is shown as an empty cell, not as a number.
        Celula(TbVendasLista, i, 0, v.Id > 0 ? std::to_string(v.Id) : "", true);
        // In this format "nn" stands for minutes, as "mm" is the month.
        Celula(TbVendasLista, i, 1, FormatDateTime("dd/mm/yyyy hh:nn:ss", v.Momento));
        Celula(TbVendasLista, i, 2, v.Usuario);
        Celula(TbVendasLista, i, 3, v.Documento);
        Celula(TbVendasLista, i, 4, v.Situacao);
        // Zero is a value to show here; only a negative COO leaves the cell empty.
        Celula(TbVendasLista, i, 5, v.COO >= 0 ? std::to_string(v.COO) : "", true);
        Celula(TbVendasLista, i, 6, v.FormaPagamento);
        Celula(TbVendasLista, i, 7, FormatFloat("###,##0.00", v.TotalBruto), true);
        Celula(TbVendasLista, i, 8, FormatFloat("###,##0.00", v.Desconto), true);
        Celula(TbVendasLista, i, 9, FormatFloat("###,##0.00", v.TotalLiquido), true);
    }
    TbVendasLista->resizeColumnsToContents();
}

// Loads the items of the selected sale. The table is emptied before the read, so a failure or a
// lost selection leaves it blank instead of showing another sale's items. currentRow is -1 when
// there is no current cell.
void TFrmRelatorios::TbVendasListaSelecao() {
    int linha = TbVendasLista->currentRow();
    TbItensVenda->setRowCount(0);
    if (linha < 0 || linha >= static_cast<int>(vendas_.size())) return;
    std::vector<TItemListado> itens;
    try {
        itens = servico_.Itens(vendas_[static_cast<size_t>(linha)]);
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    TbItensVenda->setRowCount(static_cast<int>(itens.size()));
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        const TItemListado& item = itens[static_cast<size_t>(i)];
        Celula(TbItensVenda, i, 0, item.Codigo);
        Celula(TbItensVenda, i, 1, item.Nome);
        Celula(TbItensVenda, i, 2, item.Unidade);
        Celula(TbItensVenda, i, 3, FormatFloat("###,##0.000", item.Quantidade), true);
        // Tells whether the unit price fits in whole cents, with a tolerance because decimals are
        // rarely exact in a double. 12.35 gives 1235 and is shown with two decimals; 0.1275 gives
        // 12.75, which is 0.25 away from a whole number, and is shown with four.
        bool centavos =
            std::abs(item.PrecoUnitario * 100 - std::round(item.PrecoUnitario * 100)) < 1e-6;
        Celula(TbItensVenda, i, 4,
               FormatFloat(centavos ? "###,##0.00" : "###,##0.0000", item.PrecoUnitario), true);
        Celula(TbItensVenda, i, 5, FormatFloat("###,##0.00", item.Total), true);
    }
    TbItensVenda->resizeColumnsToContents();
}

// Reprints the selected sale when it is an ORCAMENTO. A missing selection and another kind of
// document each get a message; with no reprint function supplied, the click ends silently.
void TFrmRelatorios::BttnReimprimirClick() {
    int linha = TbVendasLista->currentRow();
    if (linha < 0 || linha >= static_cast<int>(vendas_.size())) {
        ui_.MessageBox("Selecione uma venda.", MsgIcon::Information, MsgButtons::OK);
        return;
    }
    const TVendaListada& venda = vendas_[static_cast<size_t>(linha)];
    if (venda.Documento != "ORCAMENTO") {
        ui_.MessageBox("Só um ORÇAMENTO pode ser impresso novamente por aqui.",
                       MsgIcon::Information, MsgButtons::OK);
        return;
    }
    if (!acoes_.ReimprimirOrcamento) return;
    try {
        // Declared inside the try, so the normal cursor is back before the handler shows an error
        // message.
        Ampulheta ampulheta(ui_);
        acoes_.ReimprimirOrcamento(venda.Id);
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

// Reads the open day and, when a function for it was supplied, the last Z reduction, and lets
// DiasDaImpressora turn them into the days to compare. The caller must have checked that
// DadosImpressora is set.
std::vector<TDadosZDia> TFrmRelatorios::DadosDaImpressora() {
    // The printer's wait window belongs to the sale screen, and its closing brings that screen
    // to the front: this window comes back in front once the printer answered or failed.
    struct AFrente {
        QWidget& janela;
        ~AFrente() {
            janela.raise();
            janela.activateWindow();
        }
    } aFrente{*this};
    const TDadosZDia diaAberto = acoes_.DadosImpressora();
    // Stays empty when no DadosUltimaReducaoZ was supplied, which tells DiasDaImpressora that only
    // the open day was read.
    std::optional<TDadosZDia> ultimaReducaoZ;
    if (acoes_.DadosUltimaReducaoZ) ultimaReducaoZ = acoes_.DadosUltimaReducaoZ();
    return DiasDaImpressora(diaAberto, ultimaReducaoZ);
}

// Compares each day read from the printer with the stored sales and shows the texts, separated by
// a line break. Days and text are gathered in local variables and handed over after the loop, so a
// failure on the second day leaves the former text and comparisons as they were.
void TFrmRelatorios::BttnConferirClick() {
    if (!acoes_.DadosImpressora) return;
    try {
        Ampulheta ampulheta(ui_);
        std::vector<TConciliacaoDia> dias;
        std::string texto;
        for (const TDadosZDia& z : DadosDaImpressora()) {
            dias.push_back(servico_.Conciliar(z));
            texto += (texto.empty() ? "" : "\n") + TextoConciliacao(dias.back());
        }
        MemConferencia->setPlainText(Q(texto));
        // From here on the exports include these days, until the next report clears them.
        conciliacoes_ = std::move(dias);
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
    }
}

// Proposes a file name and lets the operator change it; cancelling or leaving it empty gives
// nullopt. The name comes from the period of the report on screen, not from the date boxes, which
// may have been edited since. Dashes replace the slashes of the dates, which would be read as
// folders: "Relatorios/Vendas_01-03-2024_a_31-03-2024.csv".
std::optional<std::string> TFrmRelatorios::PedirArquivo(const char* titulo, const char* extensao) {
    std::string nome = "Relatorios/Vendas_" + FormatDateTime("dd-mm-yyyy", relatorio_.Periodo.De) +
                       "_a_" + FormatDateTime("dd-mm-yyyy", relatorio_.Periodo.Ate) + extensao;
    std::string arquivo = ResolveProgramFile(nome);
    if (!ui_.InputQuery(titulo, "Gravar no arquivo:", arquivo) || arquivo.empty())
        return std::nullopt;
    return arquivo;
}

// Writes the report already in memory, with the printer comparisons made for it. The success
// message comes after the try, so it is shown only when the writing did not raise.
void TFrmRelatorios::BttnExportarCSVClick() {
    std::optional<std::string> arquivo = PedirArquivo("Exportar CSV", ".csv");
    if (!arquivo) return;
    try {
        GravarArquivoRelatorio(*arquivo, CsvRelatorio(relatorio_, conciliacoes_));
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    ui_.MessageBox("Relatório gravado em " + *arquivo, MsgIcon::Information, MsgButtons::OK);
}

// Same path as the CSV export, with the hourglass on while the document is produced. It is
// released at the end of the try, before either message.
void TFrmRelatorios::BttnExportarPDFClick() {
    std::optional<std::string> arquivo = PedirArquivo("Exportar PDF", ".pdf");
    if (!arquivo) return;
    try {
        Ampulheta ampulheta(ui_);
        std::error_code erro;  // a folder that cannot be made fails the writing below
        // The overload with an error code does not raise for a folder problem. A bare file name
        // has an empty parent path, and an error from that is ignored as well, so the writing
        // still goes ahead.
        std::filesystem::create_directories(std::filesystem::path(*arquivo).parent_path(), erro);
        GerarPdfRelatorio(relatorio_, *arquivo, conciliacoes_);
    } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return;
    }
    ui_.MessageBox("Relatório gravado em " + *arquivo, MsgIcon::Information, MsgButtons::OK);
}

}  // namespace zorv
