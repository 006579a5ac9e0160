// The owner's window "Relatórios" (F9 on the sale screen): a period (Hoje, Ontem, Esta
// semana, Este mês, or two dates), its totals, the four charts, the list of its sales with
// their items (an "ORÇAMENTO" can be printed again), the check of a day against the printer,
// and the exports to CSV and PDF. It reads everything through the report service it is
// given; printing and the printer's figures come as functions from whoever opens it.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "relatorios/calculo_relatorios.h"
#include "relatorios/servico_relatorios.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zorv {

class Clock;
class UIServices;

struct TAcoesRelatorios {
    // Prints the "ORÇAMENTO" receipt of the sale again; raises with a Portuguese message.
    std::function<void(long long idVenda)> ReimprimirOrcamento;
    // The printer's figures of the day it has open; unset: no printer to check against.
    std::function<TDadosZDia()> DadosImpressora;
    // The figures of the printer's last Redução Z, whose day is checked as well; unset: none.
    std::function<TDadosZDia()> DadosUltimaReducaoZ;
};

class TFrmRelatorios : public QWidget {
    Q_OBJECT

  public:
    // `ui` shows the window's messages and the hourglass; `relogio` gives today for the
    // periods.
    TFrmRelatorios(TServicoRelatorios& servico, TAcoesRelatorios acoes, UIServices& ui,
                   const Clock& relogio, QWidget* parent = nullptr);
    ~TFrmRelatorios() override;

    // The report on the screen (after the last Atualizar).
    const TRelatorioVendas& Relatorio() const { return relatorio_; }
    // Whether the report of the last period asked for is still being computed.
    bool Calculando() const { return recebido_ != pedido_; }

    void CmbBxPeriodoChange();
    void BttnAtualizarClick();
    void TbVendasListaSelecao();
    void BttnReimprimirClick();
    void BttnConferirClick();
    void BttnExportarCSVClick();
    void BttnExportarPDFClick();

  private:
    void MontarTela();
    void MostrarTotais();
    void MostrarGraficos();
    void MostrarVendas();
    void ReceberRelatorio(TResultadoRelatorio r);
    std::vector<TDadosZDia> DadosDaImpressora();
    std::optional<std::string> PedirArquivo(const char* titulo, const char* extensao);

    TServicoRelatorios& servico_;
    TAcoesRelatorios acoes_;
    UIServices& ui_;
    const Clock& relogio_;
    TRelatorioVendas relatorio_;
    std::vector<TVendaListada> vendas_;
    std::vector<TConciliacaoDia> conciliacoes_;
    // The report is computed off the window's thread; the results of superseded requests
    // are dropped.
    std::unique_ptr<TCalculoRelatorios> calculo_;
    long long pedido_ = 0, recebido_ = 0;

    QComboBox* CmbBxPeriodo = nullptr;
    QLineEdit *EdtDataInicial = nullptr, *EdtDataFinal = nullptr;
    QLabel *LbelVendas = nullptr, *LbelItens = nullptr, *LbelTotalBruto = nullptr,
           *LbelDescontos = nullptr, *LbelTotalLiquido = nullptr, *LbelTicketMedio = nullptr,
           *LbelCanceladas = nullptr;
    QChartView *GrfPorHora = nullptr, *GrfPorDia = nullptr, *GrfProdutos = nullptr,
               *GrfFormasPagamento = nullptr;
    QTableWidget *TbVendasLista = nullptr, *TbItensVenda = nullptr;
    QPlainTextEdit* MemConferencia = nullptr;
    QLabel* LbelSituacao = nullptr;
};

}  // namespace zorv
