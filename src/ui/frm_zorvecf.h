// The main window: the sale screen, hub of the program. Holds the settings of section Config
// for the run and carries the program's lifecycle: creation (settings, operator), first show
// (tables, printer, labels, pending sale, payment forms) and close (printer, settings,
// backup). The sale itself (item lists and totals) lives in TVendaEmCurso; the window wires
// the keyboard and the fields to it and draws it. The data module and the windows it opens
// come in its TContextoVenda with the printer and the program's services; the messages, the
// clock and the scanner's clock in its constructor.
#pragma once

#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "configuracao/secao_config.h"
#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "venda/leitor_codigo_barras.h"
#include "venda/venda_em_curso.h"
#include "venda/teclas_venda.h"
#include "venda/venda_finalizacao.h"
#include "ui/aliquotas_venda.h"
#include "ui/contexto_venda.h"

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zorv {

class TImpressoraVenda;
class TRastreadorFoco;
class UIServices;

class TFrmZorvECF : public QWidget {
    Q_OBJECT

  public:
    // Runs FormCreate. `contexto`, `ui` (the messages), `relogio` (the wall clock) and
    // `relogioMonotonico` (the scanner's timing) are kept and must outlive the window. The
    // screen's layout and fonts follow `tela`, the size of the screen (empty: the primary
    // screen's).
    TFrmZorvECF(TContextoVenda& contexto, UIServices& ui, const Clock& relogio,
                const MonotonicClock& relogioMonotonico, QWidget* parent = nullptr,
                QSize tela = {});
    ~TFrmZorvECF() override;

    // Settings of section Config, loaded at creation and written back at close.
    TMainSettings Settings;
    // The pending sale was already imported (set by the import itself).
    bool ECFTemporarioCarregado = false;
    // The printer's aliquots as the sale and the product window know them for the run.
    TAliquotasVenda Aliquotas;
    // Path of the last backup copy asked for at close.
    std::string ArquivoBackup;

    // The sale on the screen: the seven item lists and the four closing values.
    TVendaEmCurso Venda;
    // The client's name found by the last lookup, for the coupon (empty: none).
    std::string NomeClienteCupom;
    // The key of the sale's record that the printer left unsettled while this sale stays on
    // the screen (empty: none); the next "&IMPRIMIR" settles it first.
    std::string ChaveVendaNaTela;

    // Lifecycle. FormShow runs on the first show; FormClose when the window closes.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FecharJanela();  // F10: asks the window to close

    // Steps of the first show that may fail; false stops the rest of the first show.
    void AbrirTabelasProdutosClientes();
    bool ConectarImpressoraFiscal();
    void ResolverVendasNaPartida();
    bool CarregarVendaPendente();
    void CarregarLogotipo();
    void AtualizarTituloEmpresa();
    void AjustarDecimaisPreco();
    void CarregarListaFormasPagamento();

    // Re-opens the database on FonteDados (shared when MultiUsuario is "S") and fills the
    // screen with the sale waiting in the hand-over tables, exactly as stored. Only the first
    // call of the run does anything. Database errors are raised. The first show's step of the
    // pending sale; tests replace it to make that step fail.
    virtual void CarregarECFTemporario_Absolute();

    // Builds the backup path from the current moment and has the copy written, with the
    // progress window and the hourglass up while it runs.
    void FazerBackupAoFechar();

    // Refreshes Aliquotas.Indices from the printer (when a fiscal printer is in use).
    void CarregarIndicesAliquotasImpressora();

    // The connection label after the printer component's active flag.
    void AtualizarConexaoImpressora(bool ativo);
    // The connection label with the bridge's words (connected, disconnected, blocked by Z).
    void MostrarSituacaoImpressora(const std::string& texto);

    // ---- The sale -------------------------------------------------------------------------
    // Key dispatch: every key of the dispatching controls and of the window itself.
    void Operacao(ControleVenda controle, TeclaVenda tecla);
    void EdtCPFCNPJClieExit();
    void EdtCodgItemExit(QWidget* destino);
    bool AdicionarItem();  // Enter in the unit price field; true when the item was added
    // A code read by the scanner: sold at once with its quantity and the stored price of the
    // price kind, the focus staying in the code field, emptied. A code not found stays
    // selected, so the next reading replaces it.
    void VenderCodigoLido(const CodigoLido& lido);
    // The clock that times the keys of the code field (null: the one given at creation).
    void DefinirRelogioLeitor(const MonotonicClock* relogio) {
        relogioLeitor_ = relogio ? relogio : &relogioMonotonico_;
    }
    void ExcluirItem();  // F7
    void LimparDados();
    void BitBtnImprimeCupomClick();  // "&IMPRIMIR"
    void BitBtnCancClick();          // "&cancelar"
    // The product window sets the current item (code, unit, unit price, description).
    // The "à vista" option of the price type is selected (cash prices).
    bool PrecoAVista() const;
    void DefinirItemAtual(const std::string& codigo, const std::string& unidade, double vlrUnitario,
                          const std::string& descricao);

    void EdtParaContarRegistrosChange();
    int QuantidadeItens() const;

    // Decimals and display format currently set on the unit price field.
    int DecimaisPreco() const { return decimaisPreco_; }
    const std::string& FormatoPreco() const { return formatoPreco_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Sizes and fonts grow with the panel, so a large screen reads as well as a small one.
    int Escalar(int pixels) const;
    QFont Fonte(int pontos, bool negrito = false) const;
    TDM1& Dados() const;  // the data module; raises when there is none
    TImpressoraVenda* Impressora() const { return contexto_.Impressora; }  // null: none

    void CriarControles();
    void CriarEntrada(QWidget* pai);
    void CriarListas(QWidget* pai);
    void CriarFechamento(QWidget* pai);
    void CriarRodape(QWidget* pai);
    void LigarTeclado();

    // Enter in the code field: sells the code when it came in one burst from the scanner.
    bool VenderSeLido();
    void AoSair(QWidget* anterior, QWidget* atual);
    void AoEntrar(QWidget* atual);
    void AbrirCadastroClientes();
    void AbrirPesquisaProdutos();
    void AbrirConfiguracao();
    void CancelarUltimoCupom();
    void DesenharItens();
    void MostrarTotais();
    void MostrarTroco();
    void LerValoresDigitados();
    ValoresDigitados Digitados() const;  // the discount and the amount paid as typed
    // Which closing field `controle` is, if any.
    std::optional<CampoFechamento> CampoDeFechamento(QWidget* controle) const;
    void MostrarAjuda(AjudaTeclas quando);
    void FormatarCampo(QLineEdit* campo, const char* mascara);
    bool EhLista(QWidget* controle) const;
    void SelecionarLinha(int linha);

    QWidget* PnlCentral = nullptr;
    QGroupBox* GrpBxProdutos = nullptr;
    QLineEdit* EdtCPFCNPJClie = nullptr;
    QGroupBox* GrpBxTipoPreco = nullptr;
    QRadioButton* RdBttnVista = nullptr;
    QRadioButton* RdBttnPrazo = nullptr;
    QLineEdit* EdtCodgItem = nullptr;
    QLineEdit* EdtUnidade = nullptr;
    QLineEdit* EdtQtde = nullptr;
    QLineEdit* EdtVlrUntr = nullptr;
    QLabel* LbelCliente = nullptr;
    QLabel* LbelProduto = nullptr;
    QListWidget* LstBxCodg = nullptr;
    QListWidget* LstBxDesc = nullptr;
    QListWidget* LstBxUnid = nullptr;
    QListWidget* LstBxQtde = nullptr;
    QListWidget* LstBxVlrUntr = nullptr;
    QListWidget* LstBxVlrTotl = nullptr;
    QListWidget* LstBxAliq = nullptr;
    QLabel* LbelContRegistros = nullptr;
    QLineEdit* EdtParaContarRegistros = nullptr;
    QCheckBox* CkBxExibirMsg = nullptr;
    QGroupBox* GrpBxFechamento = nullptr;
    QLineEdit* EdtTotlGerl = nullptr;
    QLineEdit* EdtDesconto = nullptr;
    QLineEdit* EdtVlrLiqd = nullptr;
    QLineEdit* EdtVlrPago = nullptr;
    QComboBox* CmbBxFormaPgto = nullptr;
    QLabel* LbelTroco = nullptr;
    QPushButton* BitBtnImprimeCupom = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QLabel* LbelAjuda = nullptr;
    QLabel* LbelGaveta = nullptr;
    QLabel* LbelConexaoImpressora = nullptr;
    QLabel* LbelServidor = nullptr;
    QLabel* LbelEmpresa = nullptr;
    QLabel* LbelRelogio = nullptr;
    QLabel* LbelVersao = nullptr;
    QLabel* ImgLogo = nullptr;
    QPlainTextEdit* MemoRascunho = nullptr;

    TContextoVenda& contexto_;
    UIServices& ui_;
    const Clock& relogio_;
    const MonotonicClock& relogioMonotonico_;
    QSize tela_;                // the screen the panel is laid out for
    double escalaFonte_ = 1.0;  // the panel's width over that of the 1366x768 panel
    TRastreadorFoco* foco_ = nullptr;
    // Kept from the last product lookup (or set by the product window).
    std::string descricaoItem_, aliquotaItem_;

    TLeitorCodigoBarras leitor_;
    const MonotonicClock* relogioLeitor_;

    int decimaisPreco_ = 2;
    std::string formatoPreco_ = ",0.00";
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace zorv
