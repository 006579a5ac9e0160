/*
 * Reads and writes the e-mail section of a settings file, with a proposed text standing in for a
 * missing key. LerCfgEmail gathers the section into one structure and keeps a password failure
 * beside the other fields, while GravarCfgEmail stores it back through a single write. The
 * single-value readers at the end fetch one setting without touching the protected password.
 */
#include "mail/config_email.h"

#include <stdexcept>
#include <vector>

#include "core/paths.h"
#include "core/secret_store.h"

namespace zorv {
namespace {

struct ChaveEmail {
    const char* chave;
    const char* padrao;  // proposed by the settings window when the key is missing
};

// In the order the window lists its fields and "&Aplicar" writes them.
constexpr ChaveEmail kRemetente{"Remetente", "Coloque aqui o nome Fantasia ou Razão Social"};
constexpr ChaveEmail kEndereco{"Endereco", "voce@seuprovedor.com.br"};
constexpr ChaveEmail kSMTP{"SMTP", "smtp.seuprovedor.com.br:587"};
constexpr ChaveEmail kConta{"Conta", "voce"};
constexpr char kSenha[] = "Senha";
constexpr ChaveEmail kRequerConexaoSegura{"RequerConexaoSegura", "S"};

std::string Ler(const std::string& arquivo, const ChaveEmail& k) {
    return LerConfiguracao(arquivo, kSecaoEmail, k.padrao, k.chave);
}

}  // namespace

TCfgEmail LerCfgEmail(const std::string& arquivo) {
    TCfgEmail cfg;
    cfg.Remetente = Ler(arquivo, kRemetente);
    cfg.Endereco = Ler(arquivo, kEndereco);
    cfg.SMTP = Ler(arquivo, kSMTP);
    cfg.Conta = Ler(arquivo, kConta);
    // Only an exact "S" turns the secure connection on. A missing key takes the proposed "S" and
    // so counts as on; "N" gives false.
    cfg.RequerConexaoSegura = Ler(arquivo, kRequerConexaoSegura) == "S";
    cfg.EmailContador = LerConfiguracao(arquivo, kSecaoEmail, "", kChaveEmailContador);
    // A password that cannot be read must not cost the other fields: its reason goes to ErroSenha
    // and the rest of cfg is still returned. Only std::runtime_error is held back here; other
    // exceptions reach the caller.
    try {
        cfg.Senha = LerSenhaEmail(arquivo);
    } catch (const std::runtime_error& e) {
        cfg.ErroSenha = e.what();
    }
    return cfg;
}

std::string LerSenhaEmail(const std::string& arquivo) {
    return LerSenhaConfiguracao(arquivo, kSecaoEmail, kSenha);
}

bool SMTPTemPorta(const std::string& smtp) {
    return smtp.find(':') != std::string::npos;
}

void GravarCfgEmail(const TCfgEmail& cfg, const std::string& arquivo) {
    // Checked before the write, so a refused configuration leaves the file as it was.
    if (!SMTPTemPorta(cfg.SMTP)) throw std::invalid_argument(kMsgPortaSMTP);
    // One write for the six keys; the password goes in protected, as GravarSenhaConfiguracao
    // stores it (an empty one stays empty).
    GravarConfiguracoes(arquivo, kSecaoEmail,
                        {{kRemetente.chave, cfg.Remetente},
                         {kEndereco.chave, cfg.Endereco},
                         {kSMTP.chave, cfg.SMTP},
                         {kConta.chave, cfg.Conta},
                         {kSenha, cfg.Senha.empty() ? "" : ProtectSecret(cfg.Senha)},
                         {kRequerConexaoSegura.chave, cfg.RequerConexaoSegura ? "S" : "N"},
                         {kChaveEmailContador, cfg.EmailContador}});
}

bool LerRequerConexaoSegura(const std::string& arquivo) {
    return Ler(arquivo, kRequerConexaoSegura) == "S";
}

std::string LerCertificadoCA(const std::string& arquivo) {
    std::string nome = LerConfiguracao(arquivo, kSecaoEmail, "", kChaveCertificadoCA);
    // An unset name stays empty instead of being resolved to a path, which lets a caller tell that
    // no certificate is configured.
    return nome.empty() ? "" : ResolveProgramFile(nome);
}

}  // namespace zorv
