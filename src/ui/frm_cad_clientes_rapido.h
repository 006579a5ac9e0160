// The quick client registration: checks a CPF/CNPJ, shows or registers the client in CL and
// hands the number back to the sale screen. Created for each opening (F2 in the client
// field, or a number the sale screen does not find) and shown modally.
#pragma once

#include <QDialog>
#include <string>

#include "cadastros/cadastro_clientes.h"

class QLineEdit;
class QPushButton;

namespace zorv {

class TDM1;
class TRastreadorFoco;
class UIServices;

class TFrmCadClientesRapido : public QDialog {
    Q_OBJECT

  public:
    // `cpfCnpj`: the text of the sale screen's client field, proposed in Edit_cpf; `ui` shows
    // the refusals.
    TFrmCadClientesRapido(TDM1& dm, UIServices& ui, const std::string& cpfCnpj,
                          QWidget* parent = nullptr);
    ~TFrmCadClientesRapido() override;

    // After "&Salvar e Fechar": CNPJ_CPF and NOME of the row stored.
    const std::string& CPFCNPJSalvo() const { return cpfSalvo_; }
    const std::string& NomeSalvo() const { return nomeSalvo_; }

    // Check and lookup of the number typed (run when Edit_cpf is left). False after a
    // refusal, with the focus back in the field.
    bool Edit_cpfExit();
    void BttnSalvarClick();
    void BttnCancelarClick();

    // The client of the number was found in CL (existing) or not (new client).
    bool ClienteNovo() const { return novo_; }

  private:
    // `aoSair`: the field was left, so a number not found empties the name and RG fields.
    bool Verificar(bool aoSair);
    bool VerificarNumero(bool aoSair);

    TDM1& dm_;
    UIServices& ui_;
    QLineEdit* Edit_cpf;
    QLineEdit* Edit_nome;
    QLineEdit* Edit_CI;
    QPushButton* BttnSalvar;
    QPushButton* BttnCancelar;
    TRastreadorFoco* foco_;

    bool novo_ = false;
    bool verificado_ = false;  // the field's text went through the check and lookup
    std::string textoVerificado_;
    std::string cpfSalvo_, nomeSalvo_;
};

}  // namespace zorv
