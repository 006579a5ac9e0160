// Section "Email" of ZorvECF.ini: the six keys the e-mail settings window edits, with the
// defaults it proposes, and the check that lets it write them. Read and written at the moment
// of use, never held for the run. Used by TFrmCfgEmail, by EnviarEmail and by the offer to
// mail the fiscal files.
#pragma once

#include <string>

#include "configuracao/configuracao.h"

namespace zorv {

constexpr char kSecaoEmail[] = "Email";

// The refusal of a server without ":port" by "&Aplicar"; each "\r" breaks the line.
constexpr char kMsgPortaSMTP[] =
    "Você deve constar o número da porta após o\r        endereço do servidor smtp.        "
    "\r      Exemplo: smtp.seuprovedor.com.br:587";

struct TCfgEmail {
    std::string Remetente;
    std::string Endereco;
    std::string SMTP;  // host name, ":" and port number
    std::string Conta;
    std::string Senha;  // in the clear in memory only
    bool RequerConexaoSegura = true;
    std::string EmailContador;  // "" until the shop sets it
    // Set when the stored password could not be opened (Senha is then empty): what to tell
    // the operator, who types the password again.
    std::string ErroSenha;
};

// The six keys with the window's defaults. A protected password that cannot be opened reads as
// empty, with the reason in ErroSenha; the other keys are read all the same.
TCfgEmail LerCfgEmail(const TConfiguracao& ini);

// The account password in the clear, for the sending ("" when missing). Raises
// std::runtime_error, naming key and file, when the protected value cannot be opened.
std::string LerSenhaEmail(const TConfiguracao& ini);

// Whether the server names its port after a ":", the condition for writing the settings.
bool SMTPTemPorta(const std::string& smtp);

// Writes Remetente, Endereco, SMTP, Conta, Senha (protected), RequerConexaoSegura ("S" or
// "N") and EmailContador in one write of the file. Refuses a server without ":" (SMTPTemPorta):
// nothing is written and std::invalid_argument carries kMsgPortaSMTP.
void GravarCfgEmail(const TConfiguracao& ini, const TCfgEmail& cfg);

// RequerConexaoSegura as the sending reads it (default "S").
bool LerRequerConexaoSegura(const TConfiguracao& ini);

// The extra CA file of CertificadoCA resolved against the program's folder; "" when unset.
std::string LerCertificadoCA(const TConfiguracao& ini);

// The recipient offered for the fiscal files: the accountant's address once the shop set it,
// else the last one typed, else nothing (the files never go to anyone by default).
std::string DestinatarioProposto(const TConfiguracao& ini);
void GravarUltimoDestinatario(const TConfiguracao& ini, const std::string& destinatario);

}  // namespace zorv
