// What the first-run assistant collects and how it becomes the settings file: the shop's data,
// the fiscal printer (or none), the signing key and, optionally, the e-mail account. The
// window (ui/frm_assistente) only fills this in; the checks and the writing are here.
#pragma once

#include <string>

#include "configuracao/secao_email.h"

namespace zorv {

class UIServices;

struct TDadosAssistente {
    // The shop.
    std::string RazaoSocial, CNPJ, IE, Endereco, Bairro, Cidade, UF, Cep, Telefone;
    // The printer: a model name of the list ("ecfBematech") on COM1..COM4 ("1".."4").
    bool SemImpressoraFiscal = false;
    std::string ImprFiscal = "ecfBematech";
    std::string Porta = "1";
    // The private key file that signs the fiscal files ("" = none yet).
    std::string ChavePrivada;
    // The e-mail account, written only when asked for.
    bool ComEmail = false;
    TCfgEmail Email;
};

// The first thing to fix, in Portuguese, or "" when the data can be written: the company name
// is required, the CNPJ must have valid check digits, the state two letters, and an e-mail
// server must name its port.
std::string VerificarDadosAssistente(const TDadosAssistente& dados);

// Writes the settings file from the assistant's data, every [Config] key included (the ones
// it does not ask take their defaults), the key file under [Assinatura] and, when asked, the
// e-mail account. Raises std::invalid_argument with VerificarDadosAssistente's message
// before anything is written.
void GravarDadosAssistente(const TConfiguracao& ini, const TDadosAssistente& dados);

// What the printer test found.
struct TImpressoraTestada {
    std::string Modelo;
    std::string NumSerie;
};

// Activates the printer of the model named as in the list on COMn, reads its model and serial
// number and releases it; COMn is the device `ini` sets for it ([Portas]). Raises the
// component's error (in Portuguese) when it does not answer; the component's questions go
// through `ui`. The probe runs on the machine's clocks.
TImpressoraTestada TestarImpressora(UIServices& ui, const TConfiguracao& ini,
                                    const std::string& modelo, const std::string& porta);

}  // namespace zorv
