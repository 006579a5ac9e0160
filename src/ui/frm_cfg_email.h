// The e-mail settings window: edits section "Email" of ZorvECF.ini (sender, server with its
// port, account, protected password, secure connection). Opened modally from the settings
// window's "CONFIGURAR EMAIL" through AbrirCfgEmail, created for each opening.
#pragma once

#include <QDialog>
#include <string>

#include "configuracao/configuracao.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zorv {

class UIServices;

class TFrmCfgEmail : public QDialog {
    Q_OBJECT

  public:
    // Reads the keys of `ini` (with the window's defaults) into the fields; `ui` shows the
    // window's messages.
    explicit TFrmCfgEmail(UIServices& ui, QWidget* parent = nullptr,
                          TConfiguracao ini = TConfiguracao());

    // Writes the six keys, unless the server names no port; the window stays open.
    void BttnAplicarClick();
    // Closes without writing ("&Fechar", "Fechar Tela", Esc).
    void BttnFecharClick();

  private:
    UIServices& ui_;
    TConfiguracao ini_;
    QLineEdit* EdtRemetente;
    QLineEdit* EdtEndereco;
    QLineEdit* EdtSMTP;
    QLineEdit* EdtConta;
    QLineEdit* EdtSenha;
    QLineEdit* EdtEmailContador;  // the accountant, offered as recipient of the fiscal files
    QCheckBox* ChckBxRequerConexaoSegura;
    QPushButton* BttnAplicar;
    QPushButton* BttnFechar;
};

// Shows the e-mail settings window modally over `parent` and frees it when it closes.
void AbrirCfgEmail(UIServices& ui, QWidget* parent, TConfiguracao ini = TConfiguracao());

}  // namespace zorv
