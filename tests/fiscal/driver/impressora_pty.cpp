#include "fiscal/driver/impressora_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace zorv::test {

ImpressoraPty::ImpressoraPty(Script script) : script_(std::move(script)) {
    masterFd_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd_ < 0 || grantpt(masterFd_) != 0 || unlockpt(masterFd_) != 0)
        throw std::runtime_error("pseudo-terminal indisponível");
    slavePath_ = ptsname(masterFd_);
    // Kept open (and raw) so the master side never sees a hang-up between the device's
    // open and close.
    slaveFd_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slaveFd_, &t);
    cfmakeraw(&t);
    tcsetattr(slaveFd_, TCSANOW, &t);
    thread_ = std::thread([this] { Loop(); });
}

ImpressoraPty::~ImpressoraPty() {
    parar_ = true;
    thread_.join();
    close(slaveFd_);
    close(masterFd_);
}

void ImpressoraPty::Escreve(const std::string& bytes) {
    size_t feito = 0;
    while (feito < bytes.size()) {
        ssize_t n = write(masterFd_, bytes.data() + feito, bytes.size() - feito);
        if (n <= 0) break;
        feito += static_cast<size_t>(n);
    }
}

std::vector<std::string> ImpressoraPty::Recebidos() {
    std::lock_guard<std::mutex> lock(mutex_);
    return recebidos_;
}

void ImpressoraPty::Loop() {
    std::string pendente;
    while (!parar_) {
        pollfd p{masterFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        char buffer[512];
        ssize_t n = read(masterFd_, buffer, sizeof(buffer));
        if (n <= 0) continue;
        pendente.append(buffer, static_cast<size_t>(n));
        size_t fim;
        while ((fim = pendente.find('\x03')) != std::string::npos) {
            std::string comando = pendente.substr(0, fim + 1);
            pendente.erase(0, fim + 1);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                recebidos_.push_back(comando);
            }
            std::string resposta = script_(comando);
            if (!resposta.empty()) Escreve(resposta);
        }
    }
}

}  // namespace zorv::test
