/*
 * Looks an errno value up in a small table of Portuguese messages and falls back to the C
 * library's text for the others.
 */
#include "core/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace zorv {
namespace {

struct ErrorText {
    int error;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {EACCES, "Permissão negada"},
    {EPERM, "Operação não permitida"},
    {ENOENT, "Arquivo ou pasta não encontrado"},
    {ENOTDIR, "Uma parte do caminho não é uma pasta"},
    {EISDIR, "É uma pasta"},
    {EIO, "Erro de entrada e saída"},
    {ENOSPC, "Não há espaço livre no disco"},
    {EDQUOT, "A cota de disco foi excedida"},
    {EROFS, "O sistema de arquivos é somente leitura"},
    {EMFILE, "Arquivos abertos demais"},
    {ENAMETOOLONG, "Nome de arquivo longo demais"},
    {ELOOP, "Ligações simbólicas demais no caminho"},
    {EBUSY, "O arquivo está em uso"},
};

}  // namespace

// The number comes in as an argument and errno itself is not read here, so callers must save errno
// before another call can change it.
std::string SystemErrorText(int error) {
    for (const ErrorText& e : kErrorTexts)
        if (e.error == error) return e.text;
    // The returned string is a copy, so it does not depend on strerror's own storage.
    return std::strerror(error);
}

}  // namespace zorv
