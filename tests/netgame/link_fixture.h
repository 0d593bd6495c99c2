// The TCP link's tests: the link of this process hosts (or joins) on a
// loopback address of the suite's own, and fake machines are plain TCP
// sockets on other loopback addresses that speak the link's frames, built
// with the link writer.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tools/formats/link_writer.h"

namespace link_test {

inline std::uint32_t Word_At(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
           static_cast<std::uint8_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}
inline std::int32_t Int_At(const std::string& s, std::size_t at) {
    return static_cast<std::int32_t>(Word_At(s, at));
}
inline std::uint16_t Half_At(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) |
                                      static_cast<std::uint8_t>(s[at + 1]) << 8);
}
inline std::uint32_t Ipv4(const char* dotted) {
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

// One end of a link connection: a joiner that connects to a host, or a host
// that listens and accepts one joiner.
class TcpPeer {
  public:
    TcpPeer() = default;
    ~TcpPeer() { Close(); }
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    bool Connect(const char* local, const char* host, std::uint16_t port = 4801) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in self = Address(local, 0);
        const sockaddr_in to = Address(host, port);
        return bind(fd_, reinterpret_cast<const sockaddr*>(&self), sizeof self) == 0 &&
               connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    bool Listen(const char* address, std::uint16_t port = 4801) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in self = Address(address, port);
        return bind(listen_, reinterpret_cast<const sockaddr*>(&self), sizeof self) == 0 &&
               listen(listen_, 4) == 0;
    }
    bool Accept(int ms = 2000) {
        pollfd p{listen_, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return false;
        fd_ = accept(listen_, nullptr, nullptr);
        return fd_ >= 0;
    }
    bool Send(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // One whole frame, waiting at most ms; empty on time-out or a closed end.
    std::string Read_Frame(int ms = 2000) {
        std::string header;
        if (!Read_Exactly(&header, 14, ms)) return {};
        std::string rest;
        if (!Read_Exactly(&rest, Half_At(header, 0) - 14u, ms)) return {};
        return header + rest;
    }
    // The host closed this end within ms (reading past what waits).
    bool Closed(int ms = 2000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
        }
        return false;
    }
    // Nothing arrives within ms.
    bool Quiet(int ms = 200) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, ms) == 0;
    }
    // Ends the accepted or connected end only.
    void Drop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        if (listen_ >= 0) close(listen_);
        fd_ = listen_ = -1;
    }
    int Fd() const { return fd_; }

  private:
    static sockaddr_in Address(const char* dotted, std::uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, dotted, &a.sin_addr);
        return a;
    }
    bool Read_Exactly(std::string* out, std::size_t n, int ms) {
        out->resize(n);
        std::size_t have = 0;
        while (have < n) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, ms) != 1) return false;
            const ssize_t got = recv(fd_, &(*out)[have], n - have, 0);
            if (got <= 0) return false;
            have += static_cast<std::size_t>(got);
        }
        return true;
    }
    int fd_ = -1;
    int listen_ = -1;
};

// A frame the link queued for this machine.
struct Received {
    bool any = false;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::string bytes;
};

// The base of a suite: addresses of its own in this process's loopback
// block, the link's first, fake machines after it. Short service waits keep stops quick.
class LinkTest : public ::testing::Test {
  protected:
    explicit LinkTest(int suite) : suite_(suite) {}

    void SetUp() override {
        const std::string self = Address(1);
        setenv("TORV_LINK_ADDRESS", self.c_str(), 1);
        setenv("TORV_NET_ADDRESS", self.c_str(), 1);
        Link_Service_Wait_Ms = 50;
        Net_Session = {};
        Online_Local_Profile = {};
        Link_Hooks = {};
        TcpLink_InitLocks();
    }
    void TearDown() override {
        TcpLink_Close();
        NetCloseSocket();
        Set_Net_Transport_Hooks(0);
        Link_Hooks = {};
        Link_Service_Wait_Ms = LINK_SERVICE_WAIT_MS;
        Link_Ping_Wait_Ms = LINK_PING_WAIT_MS;
        unsetenv("TORV_LINK_ADDRESS");
        unsetenv("TORV_NET_ADDRESS");
    }

    std::string Address(int n) const { return Loopback_Address(65, suite_ * 32 + n); }

    // NetConnect to the host's address, as Connect_TCPIP_Retry does.
    i32 Connect_Params(const std::string& host) {
        NetConnection c{};
        c.kind = CONNECT_TCPIP;
        std::snprintf(c.text, sizeof c.text, "%s", host.c_str());
        return NetConnect(c);
    }
    i32 Host(i32 maxPlayers, const char* password = nullptr) {
        Connect_Params("");
        return TcpLink_Host("Session", "Host", password, maxPlayers);
    }
    // A fake machine at address n joins: the answer frame (empty: none).
    std::string Join(TcpPeer& peer, int n, const std::string& name = "Joiner",
                     const std::string& password = "", std::uint16_t port = 0x1234,
                     const OnlineProfile& profile = {}) {
        if (!peer.Connect(Address(n).c_str(), Address(1).c_str())) return {};
        peer.Send(Link_Join_Request(name, password, port, profile));
        return peer.Read_Frame();
    }
    // The next frame in the local queue, waiting at most ms.
    Received Next(int ms = STATE_WAIT_MS) {
        Received r;
        u8 buffer[LINK_FRAME_MAX];
        i32 size = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            if (TcpLink_Receive(&r.from, &r.to, buffer, &size)) {
                r.any = true;
                r.bytes.assign(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return r;
    }
    // Skips queued notices until a data frame or nothing.
    Received Next_Data(int ms = 2000) {
        for (;;) {
            Received r = Next(ms);
            if (!r.any || r.from != 0) return r;
        }
    }

  private:
    int suite_;
};

// The id that an admitted answer gives the joiner.
inline std::int32_t Answer_Id(const std::string& answer) {
    return Int_At(answer, 14 + 94);
}
inline std::int32_t Answer_Result(const std::string& answer) {
    return Int_At(answer, 14);
}

}  // namespace link_test
