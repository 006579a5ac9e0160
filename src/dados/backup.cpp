#include "dados/backup.h"

#include <filesystem>

#include "core/paths.h"
#include "engines/compact_pieces.h"
#include "dados/dm1.h"

namespace zorv {

std::string PastaBackup() {
    std::string pasta = TranslatePath(R"(C:\Zorv\ZorvECF\Backup\)");
    while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
    return pasta;
}

std::string NomeArquivoBackup(TDateTime momento) {
    std::string data = DateToStr(momento);  // dd/mm/yyyy
    std::string hora = TimeToStr(momento);  // hh:mm:ss
    return data.substr(9, 1) + data.substr(3, 2) + data.substr(0, 2) + hora.substr(0, 2) +
           hora.substr(4, 1) + ".abs";
}

std::string CaminhoBackup(TDateTime momento) {
    return PastaBackup() + "/" + NomeArquivoBackup(momento);
}

void FazerBackup(TDM1& dm, const std::string& caminho, const ProgressoBackup& progresso) {
    // File times, since they are compared with the times of the files in the folder.
    const auto inicio = std::filesystem::file_time_type::clock::now();
    dm.ArquivoBackup = caminho;
    if (dm.ABSDatabase1.Connected()) dm.ABSDatabase1.Close();
    std::filesystem::path pasta = std::filesystem::path(caminho).parent_path();
    std::error_code ec;
    if (!pasta.empty() && !std::filesystem::is_directory(pasta))
        std::filesystem::create_directories(pasta, ec);  // a failure shows in the copy's error
    // Pieces of earlier copies killed half-way (the size of a whole database each) would
    // otherwise stay in the folder for good.
    if (!pasta.empty()) RemoveInterruptedCompactPieces(pasta.string(), inicio);
    dm.ABSDatabase1.OnCompactProgress = progresso;
    struct Restaurar {
        TDatabase& database;
        ~Restaurar() { database.OnCompactProgress = nullptr; }
    } restaurar{dm.ABSDatabase1};
    dm.ABSDatabase1.CompactDatabase(caminho);
}

}  // namespace zorv
