// A lobby client connected to a fake service inside the test: a listening
// socket on the test process's own loopback address at port 4800, which
// accepts the client, sends it raw bytes and reads the frames it sent. The
// settings and the data folder live in a temporary folder.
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/shell/startup.h"
#include "online/client/lobby_client.h"
#include "online/client/lobby_settings.h"
#include "platform/registry.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tests/support/temp_dir.h"

// Each test process has four loopback addresses of its own (offsets 0 to
// 3: the service's, the client's, another lobby's) in 127.121.B.y, B the
// process's own block: the service's fixed port is bound there by no other
// process.
inline std::string Lobby_Test_Address(int offset) {
    return Loopback_Address(121, 1 + offset);
}

inline std::vector<u8> Lobby_Frame(u8 type, const std::vector<u8>& payload) {
    const size_t length = 7 + payload.size();
    std::vector<u8> frame = {
        0xff, 0xff, 0xff, 0xff, type, static_cast<u8>(length & 0xff), static_cast<u8>(length >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

inline void Lobby_Put_I32(std::vector<u8>& out, size_t at, i32 v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<u8>(static_cast<u32>(v) >> (8 * i));
}

class LobbyFakeService {
  public:
    explicit LobbyFakeService(const std::string& address) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in name{};
        name.sin_family = AF_INET;
        name.sin_port = htons(4800);
        inet_pton(AF_INET, address.c_str(), &name.sin_addr);
        bound_ = bind(listener_, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 &&
                 listen(listener_, 4) == 0;
    }
    ~LobbyFakeService() {
        if (peer_ >= 0) close(peer_);
        close(listener_);
    }
    bool bound() const { return bound_; }
    // Takes the client's connection: true when one came within the long
    // bound.
    bool accept(u32* remote = nullptr) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, STATE_WAIT_MS) != 1) return false;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        peer_ = ::accept(listener_, reinterpret_cast<sockaddr*>(&from), &length);
        if (remote) *remote = from.sin_addr.s_addr;
        return peer_ >= 0;
    }
    void send(const std::vector<u8>& bytes) const {
        ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // The next frame the client sent, empty when none came within the long
    // bound.
    std::vector<u8> readFrame() {
        std::vector<u8> frame = readBytes(7);
        if (frame.size() < 7) return {};
        const size_t length = frame[5] | frame[6] << 8;
        if (length < 7) return frame;
        const std::vector<u8> rest = readBytes(length - 7);
        frame.insert(frame.end(), rest.begin(), rest.end());
        return frame.size() == length ? frame : std::vector<u8>{};
    }
    // True when the client closed or shut its side within the long bound.
    bool peerClosed() const {
        pollfd p{peer_, POLLIN, 0};
        if (poll(&p, 1, STATE_WAIT_MS) != 1) return false;
        u8 byte;
        while (true) {
            const ssize_t n = recv(peer_, &byte, 1, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
            if (n < 0 && poll(&p, 1, STATE_WAIT_MS) != 1) return false;
        }
    }
    void closePeer() {
        close(peer_);
        peer_ = -1;
    }

  private:
    std::vector<u8> readBytes(size_t n) const {
        std::vector<u8> out(n);
        size_t got = 0;
        pollfd p{peer_, POLLIN, 0};
        while (got < n && poll(&p, 1, STATE_WAIT_MS) == 1) {
            const ssize_t r = recv(peer_, out.data() + got, n - got, 0);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        out.resize(got);
        return out;
    }
    int listener_ = -1;
    int peer_ = -1;
    bool bound_ = false;
};

// Environment values set for one test and restored after it.
class LobbyTestEnv {
  public:
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        setenv(name, value.c_str(), 1);
    }
    ~LobbyTestEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
        }
    }

  private:
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

inline void Lobby_Write_Setting(const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const u8*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

class LobbyClientFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("TORV_LINK_ADDRESS", clientAddress);
        ASSERT_TRUE(service.bound());
        Lobby_Write_Setting(LOBBY_FALLBACK_VALUE, serviceAddress);
        StartHVNet();
    }
    void TearDown() override {
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Lobby_Client_Hooks = LobbyClientHooks{};
    }
    // Connects the client and takes its connection on the service's side.
    void Connect() {
        ASSERT_EQ(Lobby_Connect(), 1);
        ASSERT_TRUE(service.accept());
    }
    // Connects and starts the threads, taking the client's message 19.
    void ConnectWithThreads() {
        Connect();
        ASSERT_EQ(Lobby_StartThreads(), 1);
        const std::vector<u8> hello = service.readFrame();
        ASSERT_EQ(hello.size(), 8u);
        ASSERT_EQ(hello[4], 19);
    }

  public:
    // Waits for the condition, for minutes at most.
    template <class F>
    static bool Eventually(F condition) {
        return ::Eventually(condition);
    }

  protected:
    TempDir dir;
    LobbyTestEnv env;
    std::string serviceAddress = Lobby_Test_Address(0);
    std::string clientAddress = Lobby_Test_Address(1);
    LobbyFakeService service{serviceAddress};
};
