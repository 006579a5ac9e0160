/*
 * Takes write access away in the constructor and gives it back in the destructor, by a mount for
 * root, whom permission bits do not stop, and by chmod for other users.
 */
#include "support/pasta_somente_leitura.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zorv::test {

namespace fs = std::filesystem;

PastaSomenteLeitura::PastaSomenteLeitura(std::string pasta) : pasta_(std::move(pasta)) {
    if (::geteuid() == 0) {
        // Linux ignores MS_RDONLY when a bind mount is first made, so a second, remounting call is
        // needed to set it.
        if (::mount(pasta_.c_str(), pasta_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        montada_ = true;
        ativa_ = ::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr) == 0;
        return;
    }
    auto tira = [this](const fs::path& caminho) {
        struct stat st {};
        if (::stat(caminho.c_str(), &st) != 0) return;
        // Saves the full mode before the write bits go: 0644 is kept and becomes 0444.
        modos_.emplace_back(caminho.string(), st.st_mode & 07777);
        ::chmod(caminho.c_str(), st.st_mode & 07555);
    };
    for (const auto& entrada : fs::recursive_directory_iterator(pasta_)) tira(entrada.path());
    tira(pasta_);
    ativa_ = true;
}

PastaSomenteLeitura::~PastaSomenteLeitura() {
    if (montada_) ::umount2(pasta_.c_str(), MNT_DETACH);
    for (const auto& [caminho, modo] : modos_) ::chmod(caminho.c_str(), modo);
}

}  // namespace zorv::test
