/*
 * Runs one Emulator on its own thread for the life of the object and tells a host which device or
 * port to open.
 */
#include "ecf-emulator/emulator_thread.h"

#include "ecf-emulator/pty_transport.h"
#include "ecf-emulator/tcp_transport.h"

namespace zorv::emulator {

EmulatorThread::EmulatorThread(const EmulatorOptions& options, const Clock& clock,
                               EmulatorServer::Log errors)
    : emulator_(std::make_unique<Emulator>(options, clock, std::move(errors))) {
    thread_ = std::thread([this] { emulator_->Run(stop_); });
}

EmulatorThread::~EmulatorThread() {
    // Run tests the flag between rounds. The join must end before emulator_ is destroyed, because
    // the thread is still using it.
    stop_ = true;
    thread_.join();
}

std::string EmulatorThread::DevicePath() const {
    auto* pty = dynamic_cast<PtyTransport*>(&emulator_->transport());
    if (!pty) return {};
    return pty->linkPath().empty() ? pty->slavePath() : pty->linkPath();
}

int EmulatorThread::TcpPort() const {
    auto* tcp = dynamic_cast<TcpTransport*>(&emulator_->transport());
    return tcp ? tcp->port() : 0;
}

}  // namespace zorv::emulator
