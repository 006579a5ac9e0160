/*
 * Runs a serial line through termios and ioctl calls on one descriptor, fd_, which is -1 while the
 * port is closed. Open must succeed before line settings, modem lines, purging or transfers are
 * used. Those operations run inside Guarded, which turns their device errors into lastError_, a
 * status report and, when raising is on, an exception. Received bytes pass through pending_, so
 * what one receive call leaves over is served first by the next.
 */
#include "fiscal/device/serial_port_posix.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "core/system_error_text.h"
#include "fiscal/device/device_error.h"
#include "fiscal/device/port_names.h"
#include "fiscal/device/posix_fd_io.h"

namespace zorv {

namespace {

constexpr int kNotFound = 2;  // the code of a device that does not exist

struct BaudInfo {
    int baud;
    speed_t speed;
};

// termios takes speed codes, not rates, so a rate has to be listed here to be usable: 9600 gives
// B9600, while 14400 is not found and Config refuses it.
constexpr BaudInfo kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool SpeedOf(int baud, speed_t& speed) {
    for (const BaudInfo& info : kBauds) {
        if (info.baud == baud) {
            speed = info.speed;
            return true;
        }
    }
    return false;
}

// A terminal without modem lines (a pseudo-terminal, some adapters) answers these.
bool NoModemLines(int code) {
    return code == ENOTTY || code == EINVAL;
}

// The error codes of a device that has gone (unplugged, or the other side of a
// pseudo-terminal closed).
bool Gone(int code) {
    return code == EIO || code == ENXIO || code == ENODEV;
}

}  // namespace

SerialPortPosix::~SerialPortPosix() {
    // Close still reports srClose to the status hook when the port is open, so whatever the hook
    // refers to has to be alive when this object is destroyed.
    raiseExcept_ = false;
    Close();
}

template <typename Operation>
auto SerialPortPosix::Guarded(Operation&& operation) -> decltype(operation()) {
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            lastError_ = 0;
        } else {
            auto result = operation();
            lastError_ = 0;
            return result;
        }
    } catch (const EFiscDeviceErro& error) {
        // An error that carries code 0 is recorded as -1, because 0 in lastError_ means success to
        // SendString and to callers of LastError().
        lastError_ = error.Codigo() != 0 ? error.Codigo() : -1;
        Status(TSerialStatusReason::srError, error.what());
        if (raiseExcept_) throw;
        // With raising off the caller gets an empty value, \"\" from a receive or false from a
        // modem line query, and has to look at LastError() to tell it from a real answer.
        if constexpr (!std::is_void_v<decltype(operation())>) return {};
    }
}

void SerialPortPosix::Status(TSerialStatusReason reason, const std::string& value) const {
    if (onStatus_) onStatus_(reason, value);
}

std::string SerialPortPosix::Descricao() const {
    return path_.empty() || path_ == name_ ? name_ : name_ + " (" + path_ + ")";
}

void SerialPortPosix::VerificaDesconexao(int code) const {
    // The different codes of a lost device all leave as EIO, so callers have one value to test.
    // For other codes this returns normally and the caller raises its own message.
    if (Gone(code)) throw EFiscDeviceErro("Impressora desconectada da porta " + Descricao(), EIO);
}

void SerialPortPosix::RequireOpen() const {
    if (fd_ < 0) throw EFiscDeviceErro("Porta serial não está aberta", EBADF);
}

void SerialPortPosix::Open(const std::string& name) {
    // The port in use is closed before the new name is tried, so a failed Open leaves the object
    // closed rather than on the old port.
    if (fd_ >= 0) Close();
    Guarded([&] {
        const std::string path = SerialDevicePath(name, PortasConfiguradas());
        const std::string porta = path == name ? name : name + " (" + path + ")";
        // O_NONBLOCK keeps open() from waiting for a carrier signal and lets the deadlines bound
        // later reads and writes; O_NOCTTY keeps the line from becoming the program's controlling
        // terminal.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT)
                throw EFiscDeviceErro("A porta " + porta + " não existe", kNotFound);
            if (code == EISDIR) throw EFiscDeviceErro(porta + " é um diretório", code);
            // Held exclusively by another program; a port nobody answers on opens fine.
            if (code == EBUSY) throw EFiscDeviceErro(MensagemPortaEmUso(porta), EBUSY);
            // The shop's user is not in the serial ports' group: say how to fix it.
            if (code == EACCES || code == EPERM)
                throw EFiscDeviceErro(MensagemSemPermissao(porta), EACCES);
            // The node may exist for a port the machine does not have.
            const bool missing = code == ENXIO || code == ENODEV || code == EIO;
            // A node without hardware behind it gets the same code 2 as a missing node, so a
            // caller testing for an absent port needs just that one value.
            throw EFiscDeviceErro("Erro ao abrir a porta " + porta + ": " + SystemErrorText(code),
                                  missing ? kNotFound : code);
        }
        termios tio{};
        // Reading the terminal settings doubles as the test that the path is a terminal, since it
        // fails on an ordinary file. errno is saved first because close() may change it.
        if (::tcgetattr(fd, &tio) != 0) {
            const int code = errno;
            ::close(fd);
            throw EFiscDeviceErro(porta + " não é uma porta serial", code);
        }
        serial_struct info{};
        // A driver that does not know this request is let through; a port is refused here just
        // when the driver answers and says it has no UART.
        if (::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN) {
            ::close(fd);
            throw EFiscDeviceErro("Erro ao abrir a porta " + porta + ": porta inexistente",
                                  kNotFound);
        }
        // One program per port: the lock holds for every user, TIOCEXCL for most.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            throw EFiscDeviceErro(MensagemPortaEmUso(porta), EBUSY);
        }
        ::ioctl(fd, TIOCEXCL);
        ::cfmakeraw(&tio);
        // CLOCAL makes the line ignore carrier detect, so a device that does not drive that signal
        // still works; CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
        // With both values at 0 a read on an empty line may return 0 instead of EAGAIN, which
        // ReadAvailable takes for a close if it has no bytes yet. The receive methods therefore
        // wait for readability first.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
            const int code = errno;
            ::close(fd);
            posix_io::RaiseSystemError("Erro ao configurar a porta " + porta, code);
        }
        // The members change after the last step that can fail. Until then the descriptor is local
        // and each failure path closes it, so fd_ does not refer to a half-configured port.
        fd_ = fd;
        name_ = name;
        path_ = path;
        pending_.clear();
    });
    // With raising off a failed open also reaches this line, and fd_ is then still -1.
    if (fd_ >= 0) Status(TSerialStatusReason::srOpen, name);
}

// The flush also drops output the driver has not transmitted yet, so data that must reach the
// device needs time to leave before this call. Results of the system calls are ignored, which lets
// a port whose device has gone be closed too.
void SerialPortPosix::Close() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIOFLUSH);
    int lines = TIOCM_RTS | TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIC, &lines);
    ::close(fd_);
    // Cleared before the status report, so a hook that asks IsOpen() already sees the port closed.
    fd_ = -1;
    pending_.clear();
    lastError_ = 0;
    Status(TSerialStatusReason::srClose, name_);
}

void SerialPortPosix::Config(int baud, int dataBits, char parity, int stopCode, bool softFlow,
                             bool hardFlow) {
    Guarded([&] {
        RequireOpen();
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0) {
            const int code = errno;
            VerificaDesconexao(code);
            posix_io::RaiseSystemError("Erro ao ler a configuração da porta " + Descricao(), code);
        }
        speed_t speed;
        // Checked before anything is applied, so an unsupported rate leaves the line as it was.
        if (!SpeedOf(baud, speed))
            throw EFiscDeviceErro("Velocidade não suportada pela porta: " + std::to_string(baud),
                                  EINVAL);
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);

        // The settings start from the line's current ones, so old choices must be cleared first.
        // The size values share bits: adding CS7 to a line still at CS8 would leave it at CS8.
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
        switch (dataBits) {
            case 5:
                tio.c_cflag |= CS5;
                break;
            case 6:
                tio.c_cflag |= CS6;
                break;
            case 7:
                tio.c_cflag |= CS7;
                break;
            // Any size other than 5, 6 or 7 becomes 8 bits without an error.
            default:
                tio.c_cflag |= CS8;
                break;
        }
        switch (parity) {
            case 'O':
                tio.c_cflag |= PARENB | PARODD;
                break;
            case 'E':
                tio.c_cflag |= PARENB;
                break;
            case 'M':
                // CMSPAR makes the parity bit constant: 1 together with PARODD (mark), 0 without
                // it (space).
                tio.c_cflag |= PARENB | PARODD | CMSPAR;
                break;
            case 'S':
                tio.c_cflag |= PARENB | CMSPAR;
                break;
            // 'N' ends here, and so does any unlisted letter; the match is case-sensitive, so 'e'
            // gives no parity.
            default:
                break;
        }
        // termios has no one and a half: the line uses it for 5 data bits when asked for two.
        if (stopCode != 0) tio.c_cflag |= CSTOPB;
        if (hardFlow) tio.c_cflag |= CRTSCTS;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        if (softFlow) tio.c_iflag |= IXON | IXOFF;
        if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
            const int code = errno;
            VerificaDesconexao(code);
            posix_io::RaiseSystemError("Erro ao configurar a porta " + Descricao(), code);
        }
    });
}

void SerialPortPosix::ModemLine(int bit, bool on) {
    Guarded([&] {
        RequireOpen();
        int lines = bit;
        // TIOCMBIS and TIOCMBIC change just the given bit, so switching RTS leaves DTR alone. A
        // device without modem lines counts as success.
        if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &lines) != 0 && !NoModemLines(errno)) {
            const int code = errno;
            VerificaDesconexao(code);
            posix_io::RaiseSystemError("Erro ao mudar as linhas de controle da porta", code);
        }
    });
}

bool SerialPortPosix::ModemStatus(int bit) {
    return Guarded([&] {
        RequireOpen();
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0) {
            const int code = errno;
            // Reporting the line as present keeps a caller that waits for CTS or DSR from being
            // held up by a device that cannot signal them.
            if (NoModemLines(code)) return true;
            VerificaDesconexao(code);
            posix_io::RaiseSystemError("Erro ao ler as linhas de controle da porta", code);
        }
        return (lines & bit) != 0;
    });
}

void SerialPortPosix::SetRTS(bool on) {
    ModemLine(TIOCM_RTS, on);
}
void SerialPortPosix::SetDTR(bool on) {
    ModemLine(TIOCM_DTR, on);
}
bool SerialPortPosix::CTS() {
    return ModemStatus(TIOCM_CTS);
}
bool SerialPortPosix::DSR() {
    return ModemStatus(TIOCM_DSR);
}

void SerialPortPosix::Purge() {
    Guarded([&] {
        RequireOpen();
        // Bytes already taken from the driver are out of reach of tcflush, so they are dropped
        // separately.
        pending_.clear();
        if (::tcflush(fd_, TCIOFLUSH) != 0) {
            const int code = errno;
            VerificaDesconexao(code);
            posix_io::RaiseSystemError("Erro ao limpar os buffers da porta " + Descricao(), code);
        }
    });
}

void SerialPortPosix::SendString(const std::string& bytes) {
    Guarded([&] {
        RequireOpen();
        // The limiter runs before the deadline is computed, so time spent in it does not count
        // against sendTimeout_.
        limiter_.Limit(bytes.size());
        try {
            posix_io::WriteAll(fd_, bytes, posix_io::DeadlineIn(clock_, sendTimeout_), false);
        } catch (const EFiscDeviceErro& e) {
            // A code that means the device has gone replaces the write error with the
            // disconnection message; otherwise the bare throw passes on the original exception
            // with its own type.
            VerificaDesconexao(e.Codigo());
            throw;
        }
    });
    // With raising off a failed write gets here too and must not be reported as written.
    if (lastError_ == 0) Status(TSerialStatusReason::srWrite, bytes);
}

std::string SerialPortPosix::RecvBufferStr(int count, int timeoutMs) {
    std::string result = Guarded([&] {
        RequireOpen();
        auto deadline = posix_io::DeadlineIn(clock_, timeoutMs);
        // A count of 0 or less asks for nothing: the result is empty at once, without a wait or an
        // srRead report.
        const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
        // One deadline covers the whole request. If it passes, the bytes received stay in
        // pending_: with 4 of 10 there, a repeated call needs 6 more.
        while (pending_.size() < want) {
            if (!posix_io::WaitReadable(fd_, deadline))
                throw EFiscDeviceTimeOut("Tempo esgotado aguardando " + std::to_string(want) +
                                         " bytes da porta " + name_);
            // The difference is above 0 inside this loop, which matters because 0 would mean no
            // limit to ReadAvailable.
            posix_io::ReadAvailable(fd_, pending_, want - pending_.size(),
                                    "Impressora desconectada da porta " + Descricao());
        }
        limiter_.Limit(want);
        std::string out = pending_.substr(0, want);
        pending_.erase(0, want);
        return out;
    });
    if (!result.empty()) Status(TSerialStatusReason::srRead, result);
    return result;
}

std::string SerialPortPosix::RecvPacket(int timeoutMs) {
    std::string result = Guarded([&] {
        RequireOpen();
        // Leftovers of an earlier receive count as the packet and are returned without touching
        // the device. Otherwise it is what has arrived by the first wake-up, so a slow reply can
        // be split over several calls.
        if (pending_.empty()) {
            if (auto deadline = posix_io::DeadlineIn(clock_, timeoutMs);
                !posix_io::WaitReadable(fd_, deadline))
                throw EFiscDeviceTimeOut("Tempo esgotado aguardando dados da porta " + name_);
            posix_io::ReadAvailable(fd_, pending_, 0,
                                    "Impressora desconectada da porta " + Descricao());
        }
        limiter_.Limit(pending_.size());
        std::string out;
        out.swap(pending_);
        return out;
    });
    if (!result.empty()) Status(TSerialStatusReason::srRead, result);
    return result;
}

unsigned char SerialPortPosix::RecvByte(int timeoutMs) {
    const std::string one = RecvBufferStr(1, timeoutMs);
    // With raising off a failure gives 0, the same as a received zero byte; LastError() tells them
    // apart.
    return one.empty() ? 0 : static_cast<unsigned char>(one[0]);
}

std::unique_ptr<SerialPort> CreateSerialPort(const MonotonicClock& clock) {
    return std::make_unique<SerialPortPosix>(clock);
}

}  // namespace zorv
