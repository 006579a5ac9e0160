// The settings window's group on where the program keeps its data and which key signs the
// generated fiscal files: the data folder, the key file of [Assinatura] ChavePrivada and
// "Gerar chave". The key name is written when the settings are applied, like the e-mail's.
#pragma once

#include <QGroupBox>
#include <string>

#include "configuracao/configuracao.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv {

class UIServices;

class TPainelChaveAssinatura : public QGroupBox {
    Q_OBJECT

  public:
    // `ui` asks before a key is replaced and tells a failure.
    TPainelChaveAssinatura(UIServices& ui, TConfiguracao ini, QWidget* parent = nullptr);

    // The key name as the settings file holds it.
    void Restaurar();
    // Writes the key name when it changed.
    void Aplicar();
    // A new key pair in the program's folder, named in the field (applied with the others).
    void BttnGerarChaveClick();

  private:
    std::string ChaveGravada() const;

    UIServices& ui_;
    TConfiguracao ini_;
    QLabel* LblPastaDados;
    QLineEdit* EdtChavePrivada;
    QPushButton* BttnGerarChave;
    QLabel* LblChavePublica;
};

}  // namespace zorv
