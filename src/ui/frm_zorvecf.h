// The main window: the sale screen, hub of the program. Holds the settings of section Config
// for the run and carries the program's lifecycle: creation (settings, operator), first show
// (tables, printer, labels, payment forms) and close (printer, settings, backup).
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "sale/main_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zorv {

// The steps of the first show and of the close that need the data module or the printer.
// They are wired at start-up; an unset step does nothing. A step reports failure by raising.
struct TFrmZorvECFHooks {
    std::function<void()> AbrirTabelas;                    // open the products and clients tables
    std::function<void()> ConectarECF;                     // apply settings, activate the printer
    std::function<void()> CarregarECFTemporario_Absolute;  // configured database, pending sale
    std::function<void()> DesativarECF;                    // release the printer when active
    std::function<void(const std::string& path)> CopiaSeguranca;  // write the backup copy
};

class TFrmZorvECF : public QWidget {
    Q_OBJECT

  public:
    explicit TFrmZorvECF(QWidget* parent = nullptr);  // runs FormCreate
    ~TFrmZorvECF() override;

    // Settings of section Config, loaded at creation and written back at close.
    TMainSettings Settings;
    // The pending sale was already imported (set by the import itself).
    bool ECFTemporarioCarregado = false;
    // The printer's aliquots were already loaded into the product window.
    bool AliquotasCarregadas = false;
    // Aliquot indices known to the printer, filled when the printer is connected.
    std::string IndicesAliquotas;
    // Path of the last backup copy asked for at close.
    std::string ArquivoBackup;

    TFrmZorvECFHooks Hooks;

    // Lifecycle. FormShow runs on the first show; FormClose when the window closes.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FecharJanela();  // F10: asks the window to close

    // Steps of the first show that may fail; false stops the rest of the first show.
    void AbrirTabelasProdutosClientes();
    bool ConectarImpressoraFiscal();
    bool CarregarVendaPendente();
    void CarregarLogotipo();
    void AtualizarTituloEmpresa();
    void AjustarDecimaisPreco();
    void CarregarListaFormasPagamento();

    // Builds the backup path from the current moment and has the copy written, with the
    // progress window and the hourglass up while it runs.
    void FazerBackupAoFechar();

    // The connection label after the printer component's active flag.
    void AtualizarConexaoImpressora(bool ativo);

    void EdtParaContarRegistrosChange();
    int QuantidadeItens() const;

    // Decimals and display format currently set on the unit price field.
    int DecimaisPreco() const { return decimaisPreco_; }
    const std::string& FormatoPreco() const { return formatoPreco_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CriarControles();

    QWidget* PnlCentral = nullptr;
    QLabel* LbelContRegistros = nullptr;
    QLineEdit* EdtParaContarRegistros = nullptr;
    QListWidget* LstBxVlrTotl = nullptr;
    QLineEdit* EdtVlrUntr = nullptr;
    QComboBox* CmbBxFormaPgto = nullptr;
    QLabel* LbelConexaoImpressora = nullptr;
    QLabel* LbelEmpresa = nullptr;
    QLabel* ImgLogo = nullptr;
    QPlainTextEdit* MemoRascunho = nullptr;

    int decimaisPreco_ = 2;
    std::string formatoPreco_ = ",0.00";
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace zorv
