// The settings file ZorvECF.ini: one key read or written per call, with the rules of a
// Windows initialisation file (names case-insensitive, other lines kept, file, section and
// key created when missing). Values are UTF-8 in memory; a file in cp1252 is read as well.
#pragma once

#include <string>

namespace zorv {

// The key's value, or `defaultValue` when the file, section or key is missing or unreadable.
std::string LerConfiguracao(const std::string& fileName, const std::string& section,
                            const std::string& defaultValue, const std::string& key);

// Writes `value` under the key, creating what is missing. The file is replaced atomically.
void GravarConfiguracao(const std::string& fileName, const std::string& section,
                        const std::string& value, const std::string& key);

// Secrets ([Email] Senha, [Banco] Senha) are kept protected in the file: written with
// ProtectSecret, read back through UnprotectSecret (a plain value is returned as it is).
// A value protected under another user's key reads as "". An empty password is stored empty.
std::string LerSenhaConfiguracao(const std::string& fileName, const std::string& section,
                                 const std::string& key);
void GravarSenhaConfiguracao(const std::string& fileName, const std::string& section,
                             const std::string& password, const std::string& key);

}  // namespace zorv
