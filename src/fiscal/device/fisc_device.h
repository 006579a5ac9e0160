// The communication channel of the fiscal printer component: serial port, TCP socket,
// text file or printer device, or caller-supplied hooks, chosen by the port name. The
// component owns one; the model drivers read and write the printer through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/device/device_error.h"
#include "fiscal/device/serial_port.h"
#include "fiscal/device/tcp_socket.h"

namespace zorv {

class UIServices;
class MonotonicClock;

enum class TFiscSerialParity { pNone, pOdd, pEven, pMark, pSpace };
enum class TFiscSerialStop { s1, s1eMeio, s2 };
enum class TFiscHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// Sender and reader of the hook kind of port ("USB…", "DLL…" names).
using TFiscDeviceHookEnviaString = std::function<void(const std::string& cmd)>;
using TFiscDeviceHookLeString =
    std::function<void(int NumBytes, int ATimeOut, std::string& Retorno)>;

class TFiscDevice {
  public:
    // Waits let `ui` pump its messages (when ProcessMessages is on) and are measured on
    // `relogio`; both outlive the device.
    TFiscDevice(UIServices& ui, const MonotonicClock& relogio);
    // With channel objects of the caller's choice (tests use fakes of the serial port).
    TFiscDevice(UIServices& ui, const MonotonicClock& relogio, std::unique_ptr<SerialPort> serial,
                std::unique_ptr<TcpSocket> socket);
    ~TFiscDevice();  // closes the channel
    TFiscDevice(const TFiscDevice&) = delete;
    TFiscDevice& operator=(const TFiscDevice&) = delete;

    // --- settings (copied by Assign); every line setting reaches an open serial port at once
    int Baud() const { return baud_; }
    void SetBaud(int value);  // 50..4000000, else EFiscDeviceErro; old value kept
    int Data() const { return data_; }
    void SetData(int value);  // 5..8, else EFiscDeviceErro; old value kept
    TFiscSerialParity Parity() const { return parity_; }
    void SetParity(TFiscSerialParity value);
    char ParityLetter() const;  // N, O, E, M or S
    TFiscSerialStop Stop() const { return stop_; }
    void SetStop(TFiscSerialStop value);
    int MaxBandwidth() const;  // bytes per second, 0 = unlimited (held by the channel)
    void SetMaxBandwidth(int value);
    int SendBytesCount() const { return sendBytesCount_; }  // chunk size; 0 = all at once
    void SetSendBytesCount(int value) { sendBytesCount_ = value; }
    int SendBytesInterval() const { return sendBytesInterval_; }  // ms after each chunk
    void SetSendBytesInterval(int value) { sendBytesInterval_ = value; }
    TFiscHandShake HandShake() const { return handShake_; }
    void SetHandShake(TFiscHandShake value);  // also sets HardFlow and SoftFlow
    bool SoftFlow() const { return handShake_ == TFiscHandShake::hsXON_XOFF; }
    void SetSoftFlow(bool value);  // true → hsXON_XOFF; false → hsNenhum if it was XON/XOFF
    bool HardFlow() const { return handShake_ == TFiscHandShake::hsRTS_CTS; }
    void SetHardFlow(bool value);  // true → hsRTS_CTS; false → hsNenhum if it was RTS/CTS
    // Whether waits let the user interface process its messages.
    bool ProcessMessages() const { return processMessages_; }
    void SetProcessMessages(bool value) { processMessages_ = value; }
    const THookSerialStatus& OnStatus() const { return onStatus_; }
    void SetOnStatus(THookSerialStatus hook);  // handed to the serial port object
    const TFiscDeviceHookEnviaString& HookEnviaString() const { return hookEnviaString_; }
    void SetHookEnviaString(TFiscDeviceHookEnviaString hook) { hookEnviaString_ = std::move(hook); }
    const TFiscDeviceHookLeString& HookLeString() const { return hookLeString_; }
    void SetHookLeString(TFiscDeviceHookLeString hook) { hookLeString_ = std::move(hook); }

    // --- state
    // COM…/LPT… names are stored in upper case; raises "Não é possível mudar a Porta com o
    // Dispositivo Ativo" when a different name is set while active.
    const std::string& Porta() const { return porta_; }
    void SetPorta(const std::string& value);
    // Seconds. On a TCP port stored as given and used as the connection time-out; elsewhere
    // raised to 1 at least, and used as the serial send time-out.
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int value);
    bool Ativo() const { return ativo_; }
    // Host and port split from a "TCP:host[:port]" name at Ativar (port "9100" by default).
    const std::string& TCPIP() const { return tcpIP_; }
    const std::string& TCPPort() const { return tcpPort_; }

    // The kind of port, decided from Porta in the order TCP, serial, hooks, file.
    bool IsTCPPort() const;
    bool IsSerialPort() const;
    bool IsHookPort() const;
    bool IsFilePort() const;     // file or printer device: none of the above
    bool IsTXTFilePort() const;  // a file port whose name ends with ".TXT"

    // The owned channel objects (the drivers purge and set the send time-out directly).
    SerialPort& Serial() { return *serial_; }
    TcpSocket& Socket() { return *socket_; }

    // --- operations
    // Opens the channel ("Porta não definida" with no name); nothing when already active.
    // A text file is emptied here. A failure leaves the device inactive.
    void Ativar();
    void Desativar();  // nothing when not active
    // Sends the bytes in chunks of SendBytesCount, pausing SendBytesInterval ms after each.
    void EnviaString(const std::string& bytes);
    // NumBytes > 0: exactly that many bytes; else one packet; within ATimeOut ms. Serial and
    // TCP raise EFiscDeviceTimeOut when it runs out; hooks return what came; files "".
    std::string LeString(int ATimeOut = 500, int NumBytes = 0);
    unsigned char LeByte(int ATimeOut = 500);  // 0 for files and unassigned hooks
    // Whether the printer is on line (CTS under RTS/CTS, DSR under DTR/DSR), waiting up to
    // `segundos` (at least 1). Always true for hooks, TCP and files; false when closed.
    bool EmLinha(int segundos = 1);
    // Discards pending input (and output, on a serial port).
    void Purge();
    // Names "COM1" … "COM<count>" of the serial ports that exist (also those in use).
    void ListarPortas(std::vector<std::string>& lista, int count);
    // "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0"; with onlyChanged
    // only the settings that differ from their defaults.
    std::string ParamsTexto(bool OnlyChanged = false) const;
    // The reverse of ParamsTexto; line settings missing from the text go back to defaults.
    void AtribuiParamsTexto(const std::string& text);
    // The devices the shop set for the COMn and LPTn names (from the settings); none by default.
    const TPortasConfiguradas& PortasConfiguradas() const { return portas_; }
    void SetPortasConfiguradas(TPortasConfiguradas portas);
    // Copies the settings (not Porta, TimeOut or the state) of another device.
    void Assign(const TFiscDevice& other);

  private:
    void ApplySerialSettings();
    int StopCode() const;

    UIServices& ui_;
    const MonotonicClock& relogio_;
    std::unique_ptr<SerialPort> serial_;
    std::unique_ptr<TcpSocket> socket_;

    int baud_ = 9600;
    int data_ = 8;
    TFiscSerialParity parity_ = TFiscSerialParity::pNone;
    TFiscSerialStop stop_ = TFiscSerialStop::s1;
    int sendBytesCount_ = 0;
    int sendBytesInterval_ = 0;
    TFiscHandShake handShake_ = TFiscHandShake::hsNenhum;
    bool processMessages_ = true;
    THookSerialStatus onStatus_;
    TFiscDeviceHookEnviaString hookEnviaString_;
    TFiscDeviceHookLeString hookLeString_;

    std::string porta_;
    TPortasConfiguradas portas_;
    int timeOut_ = 3;
    bool ativo_ = false;
    std::string tcpIP_;
    std::string tcpPort_;
};

}  // namespace zorv
