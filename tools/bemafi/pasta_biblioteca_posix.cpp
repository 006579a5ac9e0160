/*
 * Finds the folder this code was loaded from by asking the dynamic loader about one of its own
 * functions.
 */
#include <dlfcn.h>

#include "pasta_biblioteca.h"

namespace zorv::bemafi {

std::string PastaDaBiblioteca() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&PastaDaBiblioteca), &info) || !info.dli_fname) return "./";
    const std::string caminho = info.dli_fname;
    // Keeps the slash, so "/opt/x/lib.so" gives "/opt/x/" and a file name can be appended
    // directly.
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? "./" : caminho.substr(0, barra + 1);
}

}  // namespace zorv::bemafi
