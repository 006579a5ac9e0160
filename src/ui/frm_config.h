// The settings window: edits the main window's in-memory settings (never the file) through
// the table of regras_configuracao/campos_config.h, and reaches the other windows. One instance for the
// run, shown modally with F4.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "regras_configuracao/campos_config.h"
#include "operacoes_fiscais/oferta_email.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace zorv {

class TOperacoesFiscais;
class TPainelChaveAssinatura;
class UIServices;

class TFrmConfig : public QDialog {
    Q_OBJECT

  public:
    // `ini` is the settings file the window reads besides `settings`: the devices of the COM
    // ports and the signing key. `ui` serves the signing key's questions.
    TFrmConfig(TMainSettings& settings, UIServices& ui, QWidget* parent = nullptr,
               TConfiguracao ini = TConfiguracao());

    // Windows reached from here; an unset one does nothing.
    std::function<void()> AbrirPrecos;       // "&Diversos"
    std::function<void()> AbrirConfigEmail;  // "CONFIGURAR EMAIL"
    std::function<void()> AbrirAliquotas;    // "Alíquotas"
    // Adds the registry maintenance actions to the pop-up menu, below "Fechar Janela".
    std::function<void(QMenu&)> PreencherMenuManutencao;
    // The printer's day-end duties of the " Opções " group; unset, its buttons do nothing.
    TOperacoesFiscais* Operacoes = nullptr;

    // The pop-up menu: "Fechar Janela", then the maintenance actions.
    void MontarMenu(QMenu& menu);

    // The company fields as they stand on the screen, applied or not.
    TEmpresaEmail EmpresaNaTela() const;

    void Restaurar();         // every control gets its setting's in-memory value
    void BttnAplicarClick();  // every setting gets its control's value, in table order
    // The COM buttons with their devices.
    void MostrarDispositivosPortas();
    TFormConfig Formulario() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the pop-up menu at `onde` (screen coordinates) until an item is chosen or it closes.
    void AbrirMenu(const QPoint& onde);

  private:
    void CriarControles();
    QWidget* CriarOpcoes();
    // Runs a printer duty with the window out of reach until the printer is done.
    void NaImpressora(void (TOperacoesFiscais::*acao)());
    void BttnFazerOutrasOpcoesClick();

    TMainSettings& settings_;
    UIServices& ui_;
    TConfiguracao ini_;
    std::map<std::string, QLineEdit*> textos_;
    std::map<std::string, QCheckBox*> marcados_;
    QComboBox* CmbBxImprFiscal = nullptr;
    QSpinBox* SpnEdtQtdeCasasDecimais = nullptr;
    QComboBox* CmbBxOutrasOpcoes = nullptr;
    QRadioButton* portas_[4] = {};
    TPainelChaveAssinatura* painelChave_ = nullptr;  // data folder and signing key
};

}  // namespace zorv
