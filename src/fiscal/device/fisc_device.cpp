/*
 * Gives the printer drivers one channel for sending and reading bytes, whatever kind of port is
 * behind it. The text of the port name decides the kind, and the operations choose their branch
 * from it: TCP socket, serial port, caller's hooks, or a file or device path. Ativar opens the
 * channel and Desativar closes it; in between the port name can't change, so both see the same
 * kind. Serial settings are kept here and passed to the serial port whenever it is open, and again
 * on activation. They can also be written to and read from one line of text.
 */
#include "fiscal/device/fisc_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/ascii_case.h"
#include "core/monotonic_clock.h"
#include "core/trim.h"
#include "core/ui_services.h"
#include "fiscal/device/port_names.h"
#include "fiscal/device/serial_devices.h"

namespace zorv {

namespace {

constexpr int kDefaultBaud = 9600;
constexpr int kDefaultData = 8;
constexpr const char* kDefaultTcpPort = "9100";

void SleepMs(int ms) {
    // A zero or negative interval means no pause at all.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The parity letters and stop texts in the order of their enumerations.
constexpr char kParityLetters[] = {'N', 'O', 'E', 'M', 'S'};
// ParamsTexto reads this table by enumeration value and AtribuiParamsTexto turns a position back
// into the value, so the order must follow the enumeration.
constexpr const char* kStopTexts[] = {"1", "1,5", "2"};

struct HandShakeName {
    TFiscHandShake value;
    const char* text;
};
// ParamsTexto indexes the rows by enumeration value, so they must stay in that order, with no
// handshake first.
constexpr HandShakeName kHandShakeNames[] = {
    {TFiscHandShake::hsNenhum, ""},
    {TFiscHandShake::hsXON_XOFF, "XON/XOFF"},
    {TFiscHandShake::hsRTS_CTS, "RTS/CTS"},
    {TFiscHandShake::hsDTR_DSR, "DTR/DSR"},
};

// A whole number, or false for anything else.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    // A single leading sign is accepted, but a sign with no digit after it is refused.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so a long row of digits is refused before the 64-bit value can
        // overflow. `out` is left unchanged on each refusal.
        if (value > 2147483647LL) return false;
    }
    out = static_cast<int>(text[0] == '-' ? -value : value);
    return true;
}

// The value of KEY in a "KEY=value KEY2=value" text (already upper-cased and trimmed):
// what follows the key, trimmed, without one leading "=", up to the next blank.
std::string ValueOf(const std::string& text, const std::string& key) {
    // Finds the first occurrence of the key anywhere in the text. For "BAUD=9600 DATA=7" and key
    // "DATA" the rest is "=7" and the value "7".
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    std::string rest = Trim(text.substr(at + key.size()));
    // Trimming again after the "=" allows "BAUD = 9600". It also means that an empty value takes
    // the next word: "HANDSHAKE= MAXBANDWIDTH=0" gives "MAXBANDWIDTH=0", which matches no
    // handshake name.
    if (!rest.empty() && rest[0] == '=') rest = Trim(rest.substr(1));
    const size_t blank = rest.find(' ');
    return blank == std::string::npos ? rest : rest.substr(0, blank);
}

}  // namespace

// Builds the system's own serial port and socket and hands them to the constructor below.
TFiscDevice::TFiscDevice(UIServices& ui, const MonotonicClock& relogio)
    : TFiscDevice(ui, relogio, CreateSerialPort(relogio), CreateTcpSocket(relogio)) {}

// Takes ownership of the two channels, which lets a caller supply its own. Neither may be null, as
// both are used at once. The time-out is kept in seconds here, while the channels take
// milliseconds.
TFiscDevice::TFiscDevice(UIServices& ui, const MonotonicClock& relogio,
                         std::unique_ptr<SerialPort> serial, std::unique_ptr<TcpSocket> socket)
    : ui_(ui), relogio_(relogio), serial_(std::move(serial)), socket_(std::move(socket)) {
    serial_->SetRaiseExcept(true);
    serial_->SetSendTimeout(timeOut_ * 1000);
    socket_->SetConnectionTimeout(timeOut_ * 1000);
}

TFiscDevice::~TFiscDevice() {
    try {
        Desativar();
    } catch (...) {
        // Closing while being destroyed: nothing left to tell.
    }
}

// --- port kinds --------------------------------------------------------------------------

bool TFiscDevice::IsTCPPort() const {
    // The prefix is compared without regard to case because SetPorta keeps a TCP name as typed.
    return AsciiUpper(porta_.substr(0, 4)) == "TCP:";
}

bool TFiscDevice::IsSerialPort() const {
    if (IsTCPPort()) return false;
    // "COM" is compared in upper case only; SetPorta has already raised "com1" to "COM1". Paths
    // under /dev/ keep their case.
    return porta_.rfind("COM", 0) == 0 || porta_.rfind("\\\\.\\", 0) == 0 ||
           porta_.rfind("/dev/", 0) == 0;
}

// An empty name is also found in the text and counts as a hook port, but Ativar refuses it before
// asking for the kind.
bool TFiscDevice::IsHookPort() const {
    if (IsTCPPort() || IsSerialPort()) return false;
    // Any three-character piece of "USB|DLL" counts, as the printer tools have always done.
    return std::string("USB|DLL").find(AsciiUpper(porta_.substr(0, 3))) != std::string::npos;
}

bool TFiscDevice::IsFilePort() const {
    // Everything the other tests leave over is written as a file, "LPT1" included.
    return !IsTCPPort() && !IsSerialPort() && !IsHookPort();
}

// Text files differ from other file ports in two ways: Ativar deletes the old file, and
// EnviaString appends instead of starting over.
bool TFiscDevice::IsTXTFilePort() const {
    return IsFilePort() && porta_.size() >= 4 &&
           AsciiUpper(porta_.substr(porta_.size() - 4)) == ".TXT";
}

// --- settings ----------------------------------------------------------------------------

void TFiscDevice::SetBaud(int value) {
    // The range is checked before anything is stored, so a refused value leaves the old speed in
    // force.
    if (value < 50 || value > 4000000)
        throw EFiscDeviceErro(
            "Valor deve estar na faixa de 50 a 4000000.\n"
            "Normalmente os equipamentos Seriais utilizam: 9600");
    baud_ = value;
    ApplySerialSettings();
}

void TFiscDevice::SetData(int value) {
    if (value < 5 || value > 8)
        throw EFiscDeviceErro(
            "Valor deve estar na faixa de 5 a 8.\n"
            "Normalmente os equipamentos Seriais utilizam: 7 ou 8");
    data_ = value;
    ApplySerialSettings();
}

void TFiscDevice::SetParity(TFiscSerialParity value) {
    parity_ = value;
    ApplySerialSettings();
}

char TFiscDevice::ParityLetter() const {
    return kParityLetters[static_cast<int>(parity_)];
}

void TFiscDevice::SetStop(TFiscSerialStop value) {
    stop_ = value;
    ApplySerialSettings();
}

int TFiscDevice::StopCode() const {
    return static_cast<int>(stop_);
}

// Asks the channel of the current port kind. After SetMaxBandwidth both hold the same value.
int TFiscDevice::MaxBandwidth() const {
    return IsTCPPort() ? socket_->MaxBandwidth() : serial_->MaxBandwidth();
}

void TFiscDevice::SetMaxBandwidth(int value) {
    // Both channels hold it, so a later change of Porta keeps the setting.
    serial_->SetMaxBandwidth(value);
    socket_->SetMaxBandwidth(value);
}

void TFiscDevice::SetHandShake(TFiscHandShake value) {
    handShake_ = value;
    ApplySerialSettings();
}

// Flow control has a single stored mode, so switching one kind on replaces the other. Switching
// off clears only its own kind: SetSoftFlow(false) leaves RTS/CTS or DTR/DSR as it is.
void TFiscDevice::SetSoftFlow(bool value) {
    if (value)
        SetHandShake(TFiscHandShake::hsXON_XOFF);
    else if (handShake_ == TFiscHandShake::hsXON_XOFF)
        SetHandShake(TFiscHandShake::hsNenhum);
}

void TFiscDevice::SetHardFlow(bool value) {
    if (value)
        SetHandShake(TFiscHandShake::hsRTS_CTS);
    else if (handShake_ == TFiscHandShake::hsRTS_CTS)
        SetHandShake(TFiscHandShake::hsNenhum);
}

void TFiscDevice::SetOnStatus(THookSerialStatus hook) {
    // Copied before the move in the next line; the other way round the stored hook would be left
    // in a moved-from state.
    onStatus_ = hook;
    serial_->SetOnStatus(std::move(hook));
}

void TFiscDevice::ApplySerialSettings() {
    // On a closed port the setters only store their values; Ativar calls this again right after
    // opening.
    if (!serial_->IsOpen()) return;
    serial_->Config(baud_, data_, ParityLetter(), StopCode(), SoftFlow(), HardFlow());
    // The line that belongs to the chosen handshake is raised after the port is configured.
    if (handShake_ == TFiscHandShake::hsRTS_CTS) serial_->SetRTS(true);
    if (handShake_ == TFiscHandShake::hsDTR_DSR) serial_->SetDTR(true);
}

// --- state -------------------------------------------------------------------------------

void TFiscDevice::SetPorta(const std::string& value) {
    if (value == porta_) return;
    // The kind is worked out from the name on each call, so a change while open would make
    // Desativar close the wrong channel.
    if (ativo_) throw EFiscDeviceErro("Não é possível mudar a Porta com o Dispositivo Ativo");
    const std::string upper = AsciiUpper(value);
    // Only LPT and COM names are raised to upper case. Other names may be file paths, where case
    // matters.
    porta_ = upper.rfind("LPT", 0) == 0 || upper.rfind("COM", 0) == 0 ? upper : value;
}

void TFiscDevice::SetTimeOut(int value) {
    if (value == timeOut_) return;
    // For TCP the value is stored as given, including 0; the other kinds take at least 1 second.
    // For a serial port 0 becomes 1 and is passed on as 1000 ms. Ativar hands the value over
    // again, so it may be set before the port.
    if (IsTCPPort()) {
        timeOut_ = value;
        socket_->SetConnectionTimeout(value * 1000);
        return;
    }
    timeOut_ = value < 1 ? 1 : value;
    if (IsSerialPort()) serial_->SetSendTimeout(timeOut_ * 1000);
}

// --- operations --------------------------------------------------------------------------

void TFiscDevice::Ativar() {
    if (ativo_) return;
    if (porta_.empty()) throw EFiscDeviceErro("Porta não definida");

    if (IsTCPPort()) {
        // Cuts off "TCP:" and splits at the first colon. "TCP:printer:9101" gives host "printer"
        // and port "9101"; "TCP:printer" gives port "9100". At most 5 characters of the port are
        // taken.
        const std::string address = porta_.substr(4);
        const size_t colon = address.find(':');
        tcpIP_ = address.substr(0, colon);
        tcpPort_ = colon == std::string::npos ? "" : address.substr(colon + 1, 5);
        if (tcpPort_.empty()) tcpPort_ = kDefaultTcpPort;
        socket_->Close();
        socket_->SetConnectionTimeout(timeOut_ * 1000);
        socket_->Connect(tcpIP_, tcpPort_);
        socket_->Purge();
    } else if (IsSerialPort()) {
        serial_->Close();
        serial_->SetSendTimeout(timeOut_ * 1000);
        try {
            serial_->Open(porta_);
            ApplySerialSettings();
            serial_->Purge();
        } catch (const EFiscDeviceErro&) {
            // Closing must not raise here, or its error would replace the one being reported.
            // Raising is switched on again before the original error goes to the caller, so a
            // later attempt reports errors as usual.
            serial_->SetRaiseExcept(false);
            serial_->Close();
            serial_->SetRaiseExcept(true);
            throw;
        }
    } else if (IsHookPort()) {
        // The hooks need nothing opened.
    } else {
        // The old text file is removed so that each activation starts a new one, since EnviaString
        // appends to whatever exists.
        if (IsTXTFilePort()) {
            const std::string path = PrinterDevicePath(porta_, portas_);
            if (FileExists(path) && ::unlink(path.c_str()) != 0)
                throw EFiscDeviceErro("Erro ao apagar " + path + ": " + std::strerror(errno),
                                      errno);
        }
        EnviaString("");  // creates the file, or opens the device once
    }
    // Set last: if a step above throws, the device stays inactive and Ativar can be called again.
    ativo_ = true;
}

void TFiscDevice::Desativar() {
    if (!ativo_) return;
    if (IsTCPPort()) {
        socket_->Close();
    } else if (IsSerialPort()) {
        // Errors of the serial close are silenced, and the previous setting is then restored.
        const bool raising = serial_->RaiseExcept();
        serial_->SetRaiseExcept(false);
        serial_->Close();
        serial_->SetRaiseExcept(raising);
    }
    ativo_ = false;
}

void TFiscDevice::EnviaString(const std::string& bytes) {
    // Without a configured size the whole text is one piece. The size is 0 only for an empty text,
    // where the loops below don't run, so they always advance.
    const size_t chunk = sendBytesCount_ > 0 ? static_cast<size_t>(sendBytesCount_) : bytes.size();

    if (IsTCPPort() || IsSerialPort()) {
        // With a size of 4, 10 bytes go out as 4, 4 and 2, with the pause after each piece, the
        // last one included.
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            const std::string piece = bytes.substr(at, chunk);
            if (IsTCPPort())
                socket_->SendString(piece);
            else
                serial_->SendString(piece);
            SleepMs(sendBytesInterval_);
        }
        return;
    }
    if (IsHookPort()) {
        // The hook gets the whole text at once; the piece size and the pause don't apply to it.
        if (hookEnviaString_) hookEnviaString_(bytes);
        return;
    }

    const std::string path = PrinterDevicePath(porta_, portas_);
    // A text file grows with each call, while another path is opened for writing from its start
    // each time.
    const bool append = IsTXTFilePort() && FileExists(path);
    std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file == nullptr)
        throw EFiscDeviceErro("Erro ao abrir " + path + ": " + std::strerror(errno), errno);
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += chunk) {
        const size_t size = std::min(chunk, bytes.size() - at);
        // Flushed piece by piece, so the bytes leave the program before the pause begins. The
        // first failure ends the loop.
        ok = std::fwrite(bytes.data() + at, 1, size, file) == size && std::fflush(file) == 0;
        if (ok) SleepMs(sendBytesInterval_);
    }
    const int code = errno;
    if (std::fclose(file) != 0 && ok) ok = false;
    if (!ok) throw EFiscDeviceErro("Erro ao gravar em " + path + ": " + std::strerror(code), code);
}

std::string TFiscDevice::LeString(int ATimeOut, int NumBytes) {
    // A positive count asks for that many bytes; 0 or less takes whatever packet arrives. The
    // serial port works the same way.
    if (IsTCPPort())
        return NumBytes > 0 ? socket_->RecvBufferStr(NumBytes, ATimeOut)
                            : socket_->RecvPacket(ATimeOut);
    if (IsSerialPort())
        return NumBytes > 0 ? serial_->RecvBufferStr(NumBytes, ATimeOut)
                            : serial_->RecvPacket(ATimeOut);
    if (IsHookPort() && hookLeString_) {
        const auto deadline = relogio_.Now() + std::chrono::milliseconds(ATimeOut);
        std::string result;
        // The hook is called at least once, even with a time-out of 0. Parts are collected until
        // the count is reached or the time is over. Without a count only the clock ends the loop.
        // Running out of time raises nothing here: what has arrived is returned, possibly an empty
        // text, and a longer answer is not cut.
        do {
            std::string part;
            hookLeString_(std::max(NumBytes, 1), ATimeOut, part);
            if (part.empty()) SleepMs(1);  // a hook that does not wait must not spin
            result += part;
        } while (relogio_.Now() <= deadline &&
                 !(NumBytes >= 1 && result.size() >= static_cast<size_t>(NumBytes)));
        return result;
    }
    return "";
}

unsigned char TFiscDevice::LeByte(int ATimeOut) {
    if (IsTCPPort()) return socket_->RecvByte(ATimeOut);
    if (IsSerialPort()) return serial_->RecvByte(ATimeOut);
    if (IsHookPort() && hookLeString_) {
        std::string part;
        hookLeString_(1, ATimeOut, part);
        // An empty hook answer gives 0, the same as a port that can't be read.
        return part.empty() ? 0 : static_cast<unsigned char>(part[0]);
    }
    return 0;
}

bool TFiscDevice::EmLinha(int segundos) {
    if (!IsSerialPort()) return true;  // hooks, TCP and files are always on line
    if (!serial_->IsOpen()) return false;

    // Waits at least 1 second, even when asked for 0.
    const auto deadline = relogio_.Now() + std::chrono::seconds(std::max(segundos, 1));
    // Reads the input line that belongs to the chosen handshake. Without a hardware handshake
    // there is no line to ask, so an open port counts as on line.
    auto lineUp = [this] {
        switch (handShake_) {
            case TFiscHandShake::hsRTS_CTS:
                return serial_->CTS();
            case TFiscHandShake::hsDTR_DSR:
                return serial_->DSR();
            default:
                return true;
        }
    };
    bool answer = lineUp();
    // A line that is already up answers at once. Otherwise it is read about every 10 ms, and the
    // interface may handle its messages meanwhile, if that is enabled.
    while (!answer && relogio_.Now() < deadline) {
        if (processMessages_) ui_.ProcessMessages();
        SleepMs(10);
        answer = lineUp();
    }
    return answer;
}

void TFiscDevice::Purge() {
    if (IsTCPPort()) {
        // Only a connected channel has anything to discard; hook and file ports do nothing.
        if (socket_->IsConnected()) socket_->Purge();
    } else if (IsSerialPort()) {
        if (serial_->IsOpen()) serial_->Purge();
    }
}

void TFiscDevice::ListarPortas(std::vector<std::string>& lista, int count) {
    lista.clear();
    if (count <= 0) return;
    try {
        // The search uses a serial port of its own, so the device's open port and its settings are
        // not touched. With raising off, a failed open shows up in LastError instead of ending the
        // search.
        std::unique_ptr<SerialPort> probe = CreateSerialPort(relogio_);
        probe->SetRaiseExcept(false);
        probe->SetPortasConfiguradas(portas_);
        // The machine's devices and the ports [Portas] sets; a built-in /dev/ttySn without a
        // UART is left out, as the search would only wait on it.
        const std::vector<std::string> devices = ListSerialDevices();
        for (int i = 1; i <= count; ++i) {
            const std::string name = "COM" + std::to_string(i);
            // With 2 devices found and a count of 8, COM1 and COM2 are tried, and COM3 to COM8
            // only if they are configured.
            if (static_cast<size_t>(i) > devices.size() && !SerialPortConfigured(name, portas_))
                continue;
            probe->Open(name);
            // A port in use exists too: only "not found" leaves it out.
            if (probe->LastError() != 2) lista.push_back(name);
            probe->Close();
        }
    } catch (...) {
        // The search is a courtesy: what was found so far is the answer.
    }
}

// Each part starts with a blank, and the final trim removes the first one. With OnlyChanged,
// 115200 baud and even parity give "BAUD=115200 PARITY=E", and default settings give an empty
// text.
std::string TFiscDevice::ParamsTexto(bool OnlyChanged) const {
    std::string text;
    if (!OnlyChanged || baud_ != kDefaultBaud) text += " BAUD=" + std::to_string(baud_);
    if (!OnlyChanged || data_ != kDefaultData) text += " DATA=" + std::to_string(data_);
    if (!OnlyChanged || parity_ != TFiscSerialParity::pNone)
        text += std::string(" PARITY=") + ParityLetter();
    if (!OnlyChanged || stop_ != TFiscSerialStop::s1)
        text += std::string(" STOP=") + kStopTexts[StopCode()];
    if (!OnlyChanged || handShake_ != TFiscHandShake::hsNenhum)
        text += std::string(" HANDSHAKE=") + kHandShakeNames[static_cast<int>(handShake_)].text;
    if (HardFlow()) text += " HARDFLOW";
    if (SoftFlow()) text += " SOFTFLOW";
    if (!OnlyChanged || MaxBandwidth() > 0)
        text += " MAXBANDWIDTH=" + std::to_string(MaxBandwidth());
    return Trim(text);
}

void TFiscDevice::AtribuiParamsTexto(const std::string& text) {
    // Line settings go back to their defaults first, so a key absent from the text doesn't keep
    // its earlier value: "BAUD=19200" alone means 8 data bits, no parity and 1 stop bit.
    SetHardFlow(false);
    SetSoftFlow(false);
    SetHandShake(TFiscHandShake::hsNenhum);
    SetParity(TFiscSerialParity::pNone);
    SetData(kDefaultData);
    SetBaud(kDefaultBaud);
    SetStop(TFiscSerialStop::s1);

    const std::string params = AsciiUpper(Trim(text));
    int number = 0;
    // A value that is no number is ignored, but a number out of range makes the setter throw, and
    // the rest of the text is then not read.
    if (ParseInt(ValueOf(params, "BAUD"), number)) SetBaud(number);

    const std::string parity = ValueOf(params, "PARITY");
    if (!parity.empty()) {
        // Only the first letter counts, so "EVEN" works like "E". An unknown letter leaves no
        // parity.
        for (int i = 0; i < static_cast<int>(std::size(kParityLetters)); ++i)
            if (kParityLetters[i] == parity[0]) SetParity(static_cast<TFiscSerialParity>(i));
    }

    if (ParseInt(ValueOf(params, "DATA"), number)) SetData(number);

    const std::string stop = ValueOf(params, "STOP");
    // The text must match exactly: "1,5" is accepted, while "1.5" matches nothing and leaves 1
    // stop bit.
    for (int i = 0; i < static_cast<int>(std::size(kStopTexts)); ++i)
        if (stop == kStopTexts[i]) SetStop(static_cast<TFiscSerialStop>(i));

    SetHardFlow(params.find("HARDFLOW") != std::string::npos);
    // A false here doesn't undo a HARDFLOW just set, as it clears only XON/XOFF. If both words are
    // present, SOFTFLOW wins.
    SetSoftFlow(params.find("SOFTFLOW") != std::string::npos);

    // Read after the two flow words, so a named handshake overrides them. It is also the only way
    // to ask for DTR/DSR in this text.
    const std::string handShake = ValueOf(params, "HANDSHAKE");
    for (const HandShakeName& name : kHandShakeNames)
        if (name.value != TFiscHandShake::hsNenhum && handShake == name.text)
            SetHandShake(name.value);

    if (ParseInt(ValueOf(params, "MAXBANDWIDTH"), number)) SetMaxBandwidth(number);
}

void TFiscDevice::SetPortasConfiguradas(TPortasConfiguradas portas) {
    // Kept here for resolving file paths and for the port search; the serial port gets the same
    // settings.
    portas_ = std::move(portas);
    serial_->SetPortasConfiguradas(portas_);
}

// Copies the settings and hooks through the setters, so an open serial port is reconfigured as
// they change. The port name, the time-out and the active state stay as they are in this device.
void TFiscDevice::Assign(const TFiscDevice& other) {
    SetBaud(other.Baud());
    SetData(other.Data());
    SetParity(other.Parity());
    SetStop(other.Stop());
    SetMaxBandwidth(other.MaxBandwidth());
    SetSendBytesCount(other.SendBytesCount());
    SetSendBytesInterval(other.SendBytesInterval());
    SetHandShake(other.HandShake());
    SetSoftFlow(other.SoftFlow());
    SetHardFlow(other.HardFlow());
    SetProcessMessages(other.ProcessMessages());
    SetOnStatus(other.OnStatus());
    SetHookEnviaString(other.HookEnviaString());
    SetHookLeString(other.HookLeString());
    SetPortasConfiguradas(other.PortasConfiguradas());
}

}  // namespace zorv
