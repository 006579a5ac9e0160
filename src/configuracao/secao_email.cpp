/*
 * Moves the e-mail settings between the configuration object and TCfgEmail. LerCfgEmail and
 * GravarCfgEmail carry the set the window edits, while the small readers fetch single keys for the
 * sending. The password takes its own path: LerSenhaEmail opens it and GravarCfgEmail protects it
 * again before the write. The last recipient and the CA file stay outside TCfgEmail, so
 * GravarCfgEmail does not pass them on.
 */
#include "configuracao/secao_email.h"

#include <stdexcept>

#include "core/secret_store.h"

namespace zorv {

TCfgEmail LerCfgEmail(const TConfiguracao& ini) {
    TCfgEmail cfg;
    cfg.Remetente = ini.Ler(chaves::kEmailRemetente);
    cfg.Endereco = ini.Ler(chaves::kEmailEndereco);
    cfg.SMTP = ini.Ler(chaves::kEmailSMTP);
    cfg.Conta = ini.Ler(chaves::kEmailConta);
    cfg.RequerConexaoSegura = ini.LerSimNao(chaves::kEmailRequerConexaoSegura);
    cfg.EmailContador = ini.Ler(chaves::kEmailContador);
    // The password is read last and caught by itself: the fields filled above stay, and Senha
    // keeps its initial empty value.
    try {
        cfg.Senha = LerSenhaEmail(ini);
    } catch (const std::runtime_error& e) {
        cfg.ErroSenha = e.what();
    }
    return cfg;
}

std::string LerSenhaEmail(const TConfiguracao& ini) {
    return ini.LerSenha(chaves::kEmailSenha);
}

// Looks for the colon alone: "smtp.exemplo.com:587" passes and "smtp.exemplo.com" does not.
bool SMTPTemPorta(const std::string& smtp) {
    return smtp.find(':') != std::string::npos;
}

void GravarCfgEmail(const TConfiguracao& ini, const TCfgEmail& cfg) {
    if (!SMTPTemPorta(cfg.SMTP)) throw std::invalid_argument(kMsgPortaSMTP);
    // One write for the keys, in the order the window lists its fields; the password goes in
    // protected, as GravarSenha stores it (an empty one stays empty).
    using namespace chaves;
    ini.GravarVarias(kSecaoEmail,
                     {{kEmailRemetente.chave, cfg.Remetente},
                      {kEmailEndereco.chave, cfg.Endereco},
                      {kEmailSMTP.chave, cfg.SMTP},
                      {kEmailConta.chave, cfg.Conta},
                      {kEmailSenha.chave, cfg.Senha.empty() ? "" : ProtectSecret(cfg.Senha)},
                      {kEmailRequerConexaoSegura.chave, cfg.RequerConexaoSegura ? "S" : "N"},
                      {kEmailContador.chave, cfg.EmailContador}});
}

bool LerRequerConexaoSegura(const TConfiguracao& ini) {
    return ini.LerSimNao(chaves::kEmailRequerConexaoSegura);
}

std::string LerCertificadoCA(const TConfiguracao& ini) {
    return ini.LerCaminho(chaves::kEmailCertificadoCA);
}

// The last typed address is read only when the accountant's is empty, so it can never take its
// place.
std::string DestinatarioProposto(const TConfiguracao& ini) {
    const std::string contador = ini.Ler(chaves::kEmailContador);
    if (!contador.empty()) return contador;
    return ini.Ler(chaves::kEmailUltimoEnviado);
}

void GravarUltimoDestinatario(const TConfiguracao& ini, const std::string& destinatario) {
    ini.Gravar(chaves::kEmailUltimoEnviado, destinatario);
}

}  // namespace zorv
