// The settings file ZorvECF.ini as one object: the application makes it once at start-up and
// hands it, or the part each one needs, to the windows, the data module, the mail and the
// printer. Nothing else in the program opens the file; every read and write goes through
// here, on top of the file codec (core/config_store: the file lock, atomic writes, cp1252).
// The object only names the file, so it is cheap to copy; the sections other programs may
// change meanwhile ([Email], [Banco], [Portas] …) are read at the moment of use.
#pragma once

#include <string>
#include <vector>

#include "configuracao/chaves.h"
#include "core/config_store.h"

namespace zorv {

class TConfiguracao {
  public:
    // ZorvECF.ini in the program's folder.
    TConfiguracao();
    // Another settings file (a relative name is taken from the program's folder). Not
    // explicit: the code that used to receive the file's name receives the object.
    TConfiguracao(std::string arquivo);  // NOLINT(google-explicit-constructor)
    TConfiguracao(const char* arquivo) : TConfiguracao(std::string(arquivo)) {}  // NOLINT

    // The name as given; ResolveProgramFile turns it into the path.
    const std::string& Arquivo() const { return arquivo_; }
    // The file's path on this machine.
    std::string Caminho() const;
    bool Existe() const;
    // Raises std::runtime_error naming the file when it exists but cannot be read.
    void Verificar() const;

    // One key of the table as stored (a protected one still protected), or its default.
    std::string Ler(const TChave& chave) const;
    bool LerSimNao(const TChave& chave) const;          // "S" is yes; anything else no
    std::string LerCaminho(const TChave& chave) const;  // onto the program's folder; "" stays ""
    // A protected key (kSenha): in the clear; raises std::runtime_error when it cannot be
    // opened. A value typed in the clear is returned as it is.
    std::string LerSenha(const TChave& chave) const;

    void Gravar(const TChave& chave, const std::string& valor) const;
    void GravarSimNao(const TChave& chave, bool valor) const;
    void GravarSenha(const TChave& chave, const std::string& senha) const;
    // Several keys of one section in one write of the file, in the order given; a protected
    // key's value is given already protected.
    void GravarVarias(const char* secao, const std::vector<ChaveValor>& valores) const;

  private:
    std::string arquivo_;
};

}  // namespace zorv
