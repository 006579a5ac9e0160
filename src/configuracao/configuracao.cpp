/*
 * Turns reads and writes of settings into calls to the file codec, passing the stored file name
 * with the section and key of the TChave. No value is kept in the object, so every read asks the
 * codec again. None of the methods looks at chave.conversao, so the caller must pick the one that
 * suits the key.
 */
#include "configuracao/configuracao.h"

#include <filesystem>

#include "core/paths.h"

namespace zorv {

TConfiguracao::TConfiguracao() : arquivo_(kArquivoConfiguracao) {}

TConfiguracao::TConfiguracao(std::string arquivo) : arquivo_(std::move(arquivo)) {}

std::string TConfiguracao::Caminho() const {
    return ResolveProgramFile(arquivo_);
}

bool TConfiguracao::Existe() const {
    return std::filesystem::exists(Caminho());
}

void TConfiguracao::Verificar() const {
    VerificarArquivoConfiguracao(arquivo_);
}

std::string TConfiguracao::Ler(const TChave& chave) const {
    // The codec takes the default before the key; both are plain C strings, so swapping them would
    // still compile.
    return LerConfiguracao(arquivo_, chave.secao, chave.padrao, chave.chave);
}

bool TConfiguracao::LerSimNao(const TChave& chave) const {
    return Ler(chave) == "S";
}

std::string TConfiguracao::LerCaminho(const TChave& chave) const {
    const std::string nome = Ler(chave);
    return nome.empty() ? "" : ResolveProgramFile(nome);
}

std::string TConfiguracao::LerSenha(const TChave& chave) const {
    // chave.padrao is not passed on, so a default in the table has no effect on this read.
    return LerSenhaConfiguracao(arquivo_, chave.secao, chave.chave);
}

void TConfiguracao::Gravar(const TChave& chave, const std::string& valor) const {
    GravarConfiguracao(arquivo_, chave.secao, valor, chave.chave);
}

void TConfiguracao::GravarSimNao(const TChave& chave, bool valor) const {
    Gravar(chave, valor ? "S" : "N");
}

void TConfiguracao::GravarSenha(const TChave& chave, const std::string& senha) const {
    GravarSenhaConfiguracao(arquivo_, chave.secao, senha, chave.chave);
}

void TConfiguracao::GravarVarias(const char* secao, const std::vector<ChaveValor>& valores) const {
    GravarConfiguracoes(arquivo_, secao, valores);
}

}  // namespace zorv
