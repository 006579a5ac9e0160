/*
 * Probes the program folder, the database folder and the database file, in that order, and builds
 * the operator's warning from the places that failed. The warning is empty exactly when the list
 * is, so a caller can test it to decide whether to show anything.
 */
#include "dados/aviso_somente_leitura.h"

#include <algorithm>
#include <filesystem>

#include "core/program_folder.h"

namespace zorv {

std::vector<std::string> LugaresSemGravacao(const std::string& pastaPrograma,
                                            const std::string& arquivoBanco) {
    std::vector<std::string> lugares;
    // Also true for an empty or missing path, which is not reported; false means the folder is in
    // the list, added now or before.
    auto pasta = [&lugares](const std::string& caminho) {
        if (caminho.empty() || !std::filesystem::is_directory(caminho)) return true;
        if (FolderIsWritable(caminho)) return true;
        if (std::find(lugares.begin(), lugares.end(), caminho) == lugares.end())
            lugares.push_back(caminho);
        return false;
    };
    pasta(pastaPrograma);
    if (arquivoBanco.empty()) return lugares;
    // The engine writes its journal beside the file, so the folder matters as much as the file.
    const std::string pastaBanco = std::filesystem::path(arquivoBanco).parent_path().string();
    // The file is tested only when its folder passed, so a read-only folder is named without its
    // file; a file that does not exist is not reported.
    if (pasta(pastaBanco) && std::filesystem::exists(arquivoBanco) && !FileIsWritable(arquivoBanco))
        lugares.push_back(arquivoBanco);
    return lugares;
}

std::string AvisoSomenteLeitura(const std::string& pastaPrograma, const std::string& arquivoBanco) {
    const std::vector<std::string> lugares = LugaresSemGravacao(pastaPrograma, arquivoBanco);
    if (lugares.empty()) return "";
    std::string aviso = "Não é possível gravar em:\n";
    for (const std::string& lugar : lugares) aviso += "    " + lugar + "\n";
    aviso +=
        "A pasta ou o arquivo está somente para leitura, ou este usuário não tem permissão "
        "de gravação.\nO programa abre e consulta os cadastros, mas não conseguirá gravar "
        "vendas, produtos, clientes nem as configurações até que isso seja corrigido.";
    return aviso;
}

}  // namespace zorv
