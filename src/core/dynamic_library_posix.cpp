/*
 * Loads a shared library with dlopen and hands it out as an object whose destructor closes it, so
 * an address obtained from Funcao may be used only while that object lives.
 */
#include <dlfcn.h>

#include <stdexcept>

#include "core/dynamic_library.h"
#include "core/text_codec.h"

namespace zorv {
namespace {

class BibliotecaPosix : public BibliotecaDinamica {
  public:
    explicit BibliotecaPosix(void* handle) : handle_(handle) {}
    ~BibliotecaPosix() override { dlclose(handle_); }
    void* Funcao(const std::string& nome) override { return dlsym(handle_, nome.c_str()); }

  private:
    void* handle_;
};

}  // namespace

std::unique_ptr<BibliotecaDinamica> CarregarBiblioteca(const std::string& caminho) {
    // RTLD_LOCAL keeps the library's symbols from standing in for the program's own.
    void* handle = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror also clears it, so its text is fetched once and kept; a second call
        // would return null.
        const char* erro = dlerror();
        throw std::runtime_error("Erro ao carregar a biblioteca: " + caminho +
                                 (erro ? std::string("\r\n") + erro : std::string()));
    }
    return std::make_unique<BibliotecaPosix>(handle);
}

std::string NomeArquivoBiblioteca(const std::string& base) {
    return "lib" + Utf8Lower(base) + ".so";
}

}  // namespace zorv
