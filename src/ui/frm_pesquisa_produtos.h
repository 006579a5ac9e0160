// The product search and registration window, opened from the sale screen (F3, or on entering
// the code field) and kept for the whole run: search by name as the operator types,
// registration and alteration with the printer aliquot, deletion, the aliquot index check and
// the selection of a product, handed to whoever listens (the sale screen).
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cadastros/cadastro_produtos.h"
#include "dados/pesquisa_nome.h"
#include "ui/aliquotas_venda.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorv {

class TDM1;
struct TMainSettings;
class TModeloProdutos;
class TRastreadorFoco;
class UIServices;

// Reads the printer's aliquot table (a command to the printer); raises what the printer says.
using LerAliquotasImpressora = std::function<std::vector<AliquotaImpressora>()>;

class TFrmPesquisaProdutos : public QDialog {
    Q_OBJECT

  public:
    // `ui` shows the window's questions and messages; `relogio` times the search. `settings` tells whether the sale uses a
    // fiscal printer; `formatoPreco` is the sale screen's display format of prices; `aliquotas`
    // keeps, for the run, the valid aliquot indexes and whether the printer's aliquots were
    // read. `lerAliquotas` reads the printer's aliquots when the sale uses a fiscal printer;
    // without it the design list stays. All of them must outlive the window.
    TFrmPesquisaProdutos(TDM1& dm, UIServices& ui, const MonotonicClock& relogio,
                         const TMainSettings& settings,
                         const std::string& formatoPreco, TAliquotasVenda& aliquotas,
                         LerAliquotasImpressora lerAliquotas = {}, QWidget* parent = nullptr);
    ~TFrmPesquisaProdutos() override;

    // The actions of the window's keys and buttons.
    void Pesquisar();         // the name field changed
    void Selecionar();        // F1, "Selecionar"
    void Alterar();           // F3
    void Cadastrar();         // "Cadastrar"
    void Apagar();            // Ctrl+Del
    void VerificarIndices();  // the pop-up item
    void Mover(int tecla);    // Home, PgUp, PgDn, End
    void LimparCampos();

    bool Alteracao() const { return alteracao_; }
    TPesquisaNome& Resultado() { return pesquisa_; }
    int LinhaAtual() const;

  signals:
    // The product chosen ("Selecionar", F1, or the one just registered), before the window
    // closes.
    void ProdutoEscolhido(const LinhaProduto& produto);

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void FormShow();
    void CarregarAliquotasImpressora();
    void AoSair(QWidget* anterior, QWidget* atual);
    // "Código 1" left empty receives the next internal code.
    void PreencherCodigo1();
    void AoEntrar(QWidget* atual);
    void Aviso(const std::string& texto);
    void MostrarResultado();
    // The fields as PR stores them, or nothing after the message of a refused number.
    std::optional<DadosProduto> Campos();

    TDM1& dm_;
    UIServices& ui_;
    const TMainSettings& settings_;
    const std::string& formatoPreco_;
    TAliquotasVenda& aliquotas_;
    LerAliquotasImpressora lerAliquotas_;
    TPesquisaNome pesquisa_;
    TModeloProdutos* modelo_;
    TRastreadorFoco* foco_;
    bool alteracao_ = false;
    bool preenchendo_ = false;  // F3 fills the fields: the search it starts keeps them

    QRadioButton* RdBttnQualquerParte;
    QRadioButton* RdBttnInicio;
    QLineEdit* EdtNomeProduto;
    QLineEdit* EdtCodigo1;
    QLineEdit* EdtCodigo2;
    QLineEdit* EdtUndd;
    QComboBox* CmbBxAliqPadr;
    QLineEdit* EdtPrecoVista;
    QLineEdit* EdtPrecoPrazo;
    QLineEdit* EdtAliqIcms;
    QLabel* LbelAviso;
    QTableView* DBGrdProdutos;
    QPushButton* BttnCadastrar;
    QPushButton* BttnSelecionar;
};

}  // namespace zorv
