// The settings file ZorvECF.ini: keys read or written with the rules of a Windows
// initialisation file (names case-insensitive, other lines kept, file, section and key
// created when missing). Values are UTF-8 in memory; a file in cp1252 is read as well.
// Every write is one read-modify-write under the file's lock (FileLock on "<file>.lock"),
// so programs writing at the same time never drop each other's keys.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// The program's settings file, in the program's folder.
constexpr char kArquivoConfiguracao[] = "ZorvECF.ini";

// The key's value, or `defaultValue` when the file, section or key is missing or unreadable.
std::string LerConfiguracao(const std::string& fileName, const std::string& section,
                            const std::string& defaultValue, const std::string& key);

// Writes `value` under the key, creating what is missing. The file is replaced atomically.
void GravarConfiguracao(const std::string& fileName, const std::string& section,
                        const std::string& value, const std::string& key);

struct ChaveValor {
    std::string chave;
    std::string valor;
};

// Writes every pair under the section in one read-modify-write of the file; keys that are
// new are added in the order given. A refused name or value writes nothing.
void GravarConfiguracoes(const std::string& fileName, const std::string& section,
                         const std::vector<ChaveValor>& valores);

// The start-up check of the settings file: raises std::runtime_error naming the file and
// the problem when it exists but cannot be read, or is not a settings file at all. A missing
// file is normal (every key takes its default) and passes.
void VerificarArquivoConfiguracao(const std::string& fileName);

// Secrets ([Email] Senha, [Banco] Senha) are kept protected in the file: written with
// ProtectSecret, read back through UnprotectSecret (a plain value is returned as it is).
// A missing file or key reads as "". A file that cannot be read, or a protected value that
// cannot be opened (damaged, or protected under another user's key), raises
// std::runtime_error naming the key, the section and the file. An empty password is stored
// empty.
std::string LerSenhaConfiguracao(const std::string& fileName, const std::string& section,
                                 const std::string& key);
void GravarSenhaConfiguracao(const std::string& fileName, const std::string& section,
                             const std::string& password, const std::string& key);

}  // namespace zorv
