// A shared library loaded at run time and the functions looked up in it by name. Used by the
// Bematech driver to reach the printer maker's library. One implementation per platform
// (biblioteca_dinamica_posix.cpp here; a LoadLibrary one can sit beside it).
#pragma once

#include <memory>
#include <string>

namespace zorv {

class BibliotecaDinamica {
  public:
    virtual ~BibliotecaDinamica() = default;  // unloads the library
    // The function's address, or nullptr when the library has no function of that name.
    virtual void* Funcao(const std::string& nome) = 0;
};

// Loads `caminho` (a bare file name is looked for in the system's search path); raises
// std::runtime_error with the system's words when it cannot be loaded.
std::unique_ptr<BibliotecaDinamica> CarregarBiblioteca(const std::string& caminho);

// The file name of the library called `base` on this platform ("BemaFi32" → "libbemafi32.so").
std::string NomeArquivoBiblioteca(const std::string& base);

}  // namespace zorv
