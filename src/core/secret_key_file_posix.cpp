#include "core/secret_key_file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zorv {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " \"" + path + "\"");
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Reads the key; false when the file does not exist.
bool ReadKey(const std::string& path, std::string& key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        Fail("Não foi possível ler a chave de proteção de senhas", path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        ::close(fd);
        Fail("A chave de proteção de senhas não pertence a este usuário", path);
    }
    // A key others could read protects nothing: take the access back.
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    key.assign(kSecretKeyBytes + 1, '\0');
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(kSecretKeyBytes)) {
        OPENSSL_cleanse(key.data(), key.size());
        Fail("A chave de proteção de senhas está danificada", path);
    }
    key.resize(kSecretKeyBytes);
    return true;
}

// Writes a fresh key beside the final name and links it into place, so two programs
// starting together end up with the same key and never read a half-written file.
void CreateKey(const std::string& path) {
    std::filesystem::path target = path;
    std::error_code ec;
    if (!target.parent_path().empty()) {
        // A folder made here for the key is private too; an existing one is left as it is.
        if (std::filesystem::create_directories(target.parent_path(), ec))
            ::chmod(target.parent_path().c_str(), 0700);
    }
    unsigned char key[kSecretKeyBytes];
    if (RAND_bytes(key, sizeof key) != 1) Fail("Não foi possível gerar a chave", path);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) Fail("Não foi possível criar a chave de proteção de senhas", path);
    bool ok = ::write(fd, key, sizeof key) == static_cast<ssize_t>(sizeof key) &&
              ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    OPENSSL_cleanse(key, sizeof key);
    ok = ::close(fd) == 0 && ok;
    bool linked = ok && (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temp.c_str());
    if (!linked) Fail("Não foi possível criar a chave de proteção de senhas", path);
}

}  // namespace

std::string SecretKeyFilePath() {
    if (const char* file = std::getenv("ZORVECF_KEY_FILE"); file && *file) return file;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else
        config = HomeFolder() + "/.config";
    return config + "/zorvecf/secret.key";
}

std::string LoadOrCreateSecretKey() {
    std::string path = SecretKeyFilePath();
    std::string key;
    if (ReadKey(path, key)) return key;
    CreateKey(path);
    if (!ReadKey(path, key)) Fail("Não foi possível ler a chave de proteção de senhas", path);
    return key;
}

}  // namespace zorv
