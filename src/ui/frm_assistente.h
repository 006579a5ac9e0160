// The first-run assistant, shown when the program starts without a settings file: the shop's
// data, the fiscal printer ("Testar", or "sem impressora fiscal"), the signing key ("Gerar
// chave") and the optional e-mail account ("Enviar teste"). "&Concluir" writes the settings
// file once (settings/assistente_inicial); "&Cancelar" writes nothing.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "regras_configuracao/assistente_inicial.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorv {

class UIServices;

class TFrmAssistente : public QDialog {
    Q_OBJECT

  public:
    // Writes the settings into `ini`; `ui` shows its messages and the hourglass.
    explicit TFrmAssistente(UIServices& ui, QWidget* parent = nullptr,
                            TConfiguracao ini = TConfiguracao());

    // What the fields hold now.
    TDadosAssistente Dados() const;

    void BttnTestarClick();
    void BttnGerarChaveClick();
    void BttnEnviarTesteClick();
    // Checks the data, says what to fix, or writes the settings file and closes.
    void BttnConcluirClick();

  private:
    QLineEdit* Campo(const char* nome) const { return campos_.at(nome); }
    void AtualizarHabilitados();

    UIServices& ui_;
    TConfiguracao ini_;
    std::map<std::string, QLineEdit*> campos_;
    QComboBox* CmbBxModelo;
    QComboBox* CmbBxPorta;
    QCheckBox* CkBxSemImpressora;
    QPushButton* BttnTestar;
    QLabel* LblImpressora;
    QPushButton* BttnGerarChave;
    QPlainTextEdit* MmChavePublica;
    QLabel* LblChave;
    QGroupBox* GrpBxEmail;
    QCheckBox* CkBxConexaoSegura;
    QPushButton* BttnEnviarTeste;
    QPushButton* BttnConcluir;
    QPushButton* BttnCancelar;
    std::string chavePrivada_;  // as written to the settings file, "" until generated
};

}  // namespace zorv
