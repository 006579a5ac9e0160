/*
 * Gives the text of an action run by a process that is not allowed to open a device. Root is not
 * stopped by permission bits, so a root caller forks and reads the text over a pipe from a child
 * that dropped its ids. Other users keep the action in their own process, between clearing the
 * file's mode and putting it back.
 */
#include "support/sem_permissao.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace zorv::test {
namespace {

constexpr uid_t kNobody = 65534;

std::string ComoNobody(const std::function<std::string()>& acao) {
    int canal[2];
    if (::pipe(canal) != 0) throw std::runtime_error("pipe falhou");
    const pid_t filho = ::fork();
    if (filho < 0) throw std::runtime_error("fork falhou");
    if (filho == 0) {
        ::close(canal[0]);
        std::string texto = "setuid falhou";
        // Groups and gid go before setuid: once the uid is no longer root, the process may not
        // change them.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            try {
                texto = acao();
            } catch (const std::exception& e) {
                // An exception cannot cross to the parent, so it travels as text; without root it
                // reaches the caller as an exception.
                texto = std::string("exceção: ") + e.what();
            }
        }
        (void)!::write(canal[1], texto.data(), texto.size());
        ::_exit(0);
    }
    ::close(canal[1]);
    std::string texto;
    char buffer[512];
    // The loop ends when no write end is left open, which is why the parent closed its own first.
    // Reading before waitpid lets a child finish even when its text is larger than the pipe holds.
    for (ssize_t n; (n = ::read(canal[0], buffer, sizeof buffer)) > 0;) texto.append(buffer, n);
    ::close(canal[0]);
    int status = 0;
    ::waitpid(filho, &status, 0);
    return texto;
}

}  // namespace

std::string SemPermissao(const std::string& dispositivo, const std::function<std::string()>& acao) {
    if (::geteuid() == 0) return ComoNobody(acao);
    // The old mode is kept so both ways out, return and throw, can restore it.
    struct stat antes {};
    if (::stat(dispositivo.c_str(), &antes) != 0) throw std::runtime_error("sem " + dispositivo);
    ::chmod(dispositivo.c_str(), 0);
    std::string texto;
    try {
        texto = acao();
    } catch (...) {
        ::chmod(dispositivo.c_str(), antes.st_mode & 07777);
        throw;
    }
    ::chmod(dispositivo.c_str(), antes.st_mode & 07777);
    return texto;
}

}  // namespace zorv::test
