// The price window ("&Diversos" of the settings window): the product name search, and a
// record editor with a navigator acting directly on the rows of PR, mainly their prices.
// Created for each opening, shown modally and discarded when closed.
#pragma once

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "dados/pesquisa_nome.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorv {

class TDM1;
class TModeloProdutos;
class MonotonicClock;
class UIServices;

// Opens the price window modally over `parent`; what "&Diversos" runs.
void AbrirFrmPrecos(TDM1& dm, UIServices& ui, const MonotonicClock& relogio,
                    QWidget* parent = nullptr);

class TFrmPrecos : public QDialog {
    Q_OBJECT

  public:
    // `ui` shows the refusals, the failures and the question before a deletion; `relogio`
    // times the search.
    TFrmPrecos(TDM1& dm, UIServices& ui, const MonotonicClock& relogio, QWidget* parent = nullptr);
    ~TFrmPrecos() override;

    void Pesquisar();
    void EditarSelecionado();  // F1 in the search field
    void Gravar();             // "&Gravar"
    // The navigator's nine operations on PR.
    enum class Operacao {
        Primeiro,
        Anterior,
        Proximo,
        Ultimo,
        Inserir,
        Excluir,
        Editar,
        Gravar,
        Cancelar
    };
    void Navegar(Operacao operacao);

    TPesquisaNome& Resultado() { return pesquisa_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MostrarRegistro();  // the editor shows the current row of PR
    // The changed fields of the editor as PR stores them: false after the message of a
    // refused number, whose field keeps the focus; long texts are cut in their fields.
    bool ConferirEditor();
    void LerEditor();  // the editor's texts into the row in edit or insert
    // Posts the row in edit or insert; false when a field was refused.
    bool GravarRegistro();
    void RecarregarGrade();  // the search again, the current row kept

    TDM1& dm_;
    UIServices& ui_;
    TPesquisaNome pesquisa_;
    TModeloProdutos* modelo_;
    QLineEdit* EdtNomeProduto;
    QRadioButton* RdBttnQualquerParte;
    QRadioButton* RdBttnInicio;
    QTableView* DBGrdProdutos;
    std::vector<std::pair<const char*, QLineEdit*>> editor_;  // PR field, its edit box
    QLineEdit* DBEdtPrecoVista = nullptr;
};

}  // namespace zorv
