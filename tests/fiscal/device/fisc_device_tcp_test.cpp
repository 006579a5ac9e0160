// The device as a TCP client of a loopback listener played by the test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "fiscal/device/fisc_device.h"
#include "support/manual_clock.h"
#include "support/scripted_ui_services.h"
#include "support/test_clocks.h"

namespace zorv {
namespace {

// A listening socket on 127.0.0.1 with an ephemeral port; accepts one peer.
class LoopbackListener {
  public:
    // The port is left at zero for bind, which makes the system pick a free one; getsockname then
    // reads back which it was. Connections can queue as soon as listen returns, before Accept is
    // called.
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The peer is closed only if one was accepted and ClosePeer has not already done it.
    ~LoopbackListener() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }

    int Port() const { return port_; }
    // Blocks until a client has connected, so the device must be activated first when both run on
    // one thread.
    void Accept() { peer_ = ::accept(fd_, nullptr, nullptr); }
    // MSG_NOSIGNAL turns a send to a closed connection into an error return, where SIGPIPE would
    // end the whole test program.
    void Send(const std::string& bytes) { ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // TCP may deliver the bytes in several pieces, so it reads on until the count is complete. If
    // the peer closes or an error occurs it returns what came so far.
    std::string Receive(size_t count) {
        std::string out;
        char buffer[256];
        while (out.size() < count) {
            // Never asks for more than is missing, so that bytes beyond the count stay in the
            // socket for the next call.
            const ssize_t n = ::recv(peer_, buffer, std::min(sizeof buffer, count - out.size()), 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void ClosePeer() {
        ::close(peer_);
        // Keeps the destructor from closing the same descriptor number again, which could by then
        // belong to another socket.
        peer_ = -1;
    }

  private:
    int fd_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

class FiscDeviceTcp : public ::testing::Test {
  protected:
    // Ativar can run before Accept on the same thread because the system completes the connection
    // in the listen queue; Accept only takes it out.
    void SetUp() override {
        device.SetPorta("tcp:127.0.0.1:" + std::to_string(listener.Port()));
        device.SetTimeOut(1);
        device.Ativar();
        listener.Accept();
    }

    // Declared before the device, so it is destroyed after it and the device can still close its
    // connection normally.
    LoopbackListener listener;
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
};

TEST_F(FiscDeviceTcp, HostAndPortAreSplitFromTheName) {
    EXPECT_TRUE(device.Ativo());
    EXPECT_EQ(device.TCPIP(), "127.0.0.1");
    EXPECT_EQ(device.TCPPort(), std::to_string(listener.Port()));
    EXPECT_TRUE(device.EmLinha(1));
}

TEST_F(FiscDeviceTcp, SendsAndReadsExactCountsPacketsAndBytes) {
    // The eight bytes leave in packets of two; the peer must still receive them complete and in
    // order.
    device.SetSendBytesCount(2);
    device.EnviaString("\x1b\x13status");
    EXPECT_EQ(listener.Receive(8), "\x1b\x13status");

    // The literal is split in two because A to D are hexadecimal digits and would otherwise be
    // read as part of the \x06 escape.
    listener.Send(
        "\x06"
        "ABCD");
    EXPECT_EQ(device.LeByte(1000), 0x06);
    EXPECT_EQ(device.LeString(1000, 3), "ABC");
    // A count of zero asks for whatever is waiting: the "D" left over after the exact read of
    // three.
    EXPECT_EQ(device.LeString(1000, 0), "D");
}

TEST_F(FiscDeviceTcp, ReadsTimeOut) {
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime start = manual.clock.Now();
    EXPECT_THROW(device.LeString(200, 2), EFiscDeviceTimeOut);
    // The wait is measured on the manual clock: two bytes were asked for, none came, and the full
    // 200 ms must have passed before the error.
    EXPECT_GE(manual.clock.Now() - start, std::chrono::milliseconds(200));
    EXPECT_THROW(device.LeString(50), EFiscDeviceTimeOut);
}

TEST_F(FiscDeviceTcp, PurgeDiscardsWaitingInput) {
    listener.Send("eco antigo");
    // Real time for the loopback to deliver the old bytes. If they arrived after the purge, the
    // read below would return "ec" instead of "ok".
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device.Purge();
    listener.Send("ok");
    EXPECT_EQ(device.LeString(1000, 2), "ok");
}

TEST_F(FiscDeviceTcp, PeerClosingIsAnErrorNotAHang) {
    listener.ClosePeer();
    test::ManualClockScope manual(std::chrono::milliseconds(100));
    const MonoTime start = manual.clock.Now();
    EXPECT_THROW(device.LeString(2000, 1), EFiscDeviceErro);
    EXPECT_LT(manual.clock.Now() - start, std::chrono::seconds(2));  // not the time-out
    // Closing must also work on a connection the other side has already ended.
    device.Desativar();
    EXPECT_FALSE(device.Ativo());
}

TEST(FiscDeviceTcpConnect, NoPortMeans9100AndARefusedConnectionStaysInactive) {
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("tcp:127.0.0.1");
    device.SetTimeOut(1);
    // The outcome depends on the machine: the connection is either accepted or refused, and both
    // are valid. Host and port are checked after the block because they must hold in either case.
    try {
        device.Ativar();
        device.Desativar();  // something answers on 9100 on this machine: still fine
    } catch (const EFiscDeviceErro& e) {
        EXPECT_NE(std::string(e.what()).find("127.0.0.1:9100"), std::string::npos) << e.what();
        EXPECT_FALSE(device.Ativo());
    }
    EXPECT_EQ(device.TCPIP(), "127.0.0.1");
    EXPECT_EQ(device.TCPPort(), "9100");
}

TEST(FiscDeviceTcpConnect, PortIsCutAtFiveCharacters) {
    LoopbackListener listener;
    const std::string port = std::to_string(listener.Port());
    // The cut can only be seen with a full five digits: "43210" plus "999" must come back as
    // "43210". A shorter port would take in one of the nines.
    ASSERT_EQ(port.size(), 5u);  // ephemeral ports have five digits
    test::ScriptedUIServices ui;
    TFiscDevice device{ui, test::TestMonotonicClock()};
    device.SetPorta("TCP:127.0.0.1:" + port + "999");
    // No Accept is needed: for the device, a connection waiting in the listen queue is already
    // open.
    device.Ativar();
    EXPECT_EQ(device.TCPPort(), port);
    EXPECT_TRUE(device.Ativo());
}

}  // namespace
}  // namespace zorv
