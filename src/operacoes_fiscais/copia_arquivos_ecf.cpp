/*
 * Copies the files of one folder that were changed within a period and words the result for the
 * operator. The names are collected and sorted first; then each file is dated, filtered and copied
 * on its own, so a failure in dating or copying becomes an entry of Falhas and the loop goes on.
 */
#include "operacoes_fiscais/copia_arquivos_ecf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_time.h"
#include "core/system_error_text.h"

namespace fs = std::filesystem;

namespace zorv {
namespace {

// Numbers of the generic and system categories are the operating system's own, which
// SystemErrorText can word; in another category the same number means something else.
std::string Motivo(const std::error_code& erro) {
    return erro.category() == std::generic_category() || erro.category() == std::system_category()
               ? SystemErrorText(erro.value())
               : erro.message();
}

}  // namespace

TResultadoCopia CopiarArquivosDoPeriodo(const std::string& origem, const std::string& destino,
                                        const TPeriodo& periodo) {
    TResultadoCopia resultado;
    std::error_code erro;
    std::vector<fs::path> arquivos;
    for (fs::directory_iterator it(origem, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->is_regular_file()) arquivos.push_back(it->path());
    // A directory iterator promises no order, so the sort is what makes the result lists
    // repeatable.
    std::sort(arquivos.begin(), arquivos.end());

    const TDateTime inicio = DateOf(periodo.Inicial), ultimoDia = DateOf(periodo.Final);
    for (const fs::path& arquivo : arquivos) {
        TDateTime alterado;
        try {
            alterado = FileModifiedLocal(arquivo.string());
        } catch (const std::system_error& e) {
            resultado.Falhas.push_back({arquivo.string(), Motivo(e.code())});
            continue;
        }
        // With a period of 1 to 31 March, a change on 31 March at 00:00 passes and one at 08:00
        // does not.
        if (alterado < inicio || ultimoDia < alterado) continue;
        std::error_code falha;
        fs::copy_file(arquivo, fs::path(destino) / arquivo.filename(),
                      fs::copy_options::overwrite_existing, falha);
        if (falha)
            resultado.Falhas.push_back({arquivo.string(), Motivo(falha)});
        else
            resultado.Copiados.push_back(arquivo.string());
    }
    return resultado;
}

std::string MensagemArquivosCopiados(size_t copiados) {
    if (copiados == 0) return "Nenhum arquivo foi copiado. Verifique o período informado.";
    if (copiados == 1) return "1 arquivo copiado.";
    return std::to_string(copiados) + " arquivos copiados.";
}

// Meant for a list with at least one failure: an empty one would give the plural heading alone.
std::string MensagemFalhasCopia(const std::vector<TFalhaCopia>& falhas) {
    std::string texto = falhas.size() == 1 ? "Este arquivo não pôde ser copiado:"
                                           : "Estes arquivos não puderam ser copiados:";
    for (const TFalhaCopia& f : falhas) texto += "\r\n" + f.Arquivo + " (" + f.Motivo + ")";
    return texto;
}

}  // namespace zorv
