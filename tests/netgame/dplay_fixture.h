// Session-layer machines for the tests: DirectPlay objects on UDP loopback
// addresses (of this process's own block) or on the two ends of a socket
// pair, with the protocol's intervals shortened so time-outs come quickly.
// What a loaded machine may delay past a short interval (a host's answer to
// an enumeration or a join) is waited for, not timed.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dplay/dplay.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"

namespace dplay_test {

constexpr u8 APP_GUID[DP_GUID_SIZE] = {0xB0, 0x8A, 0xA9, 0xDB, 0x18, 0x5F, 0x18, 0x48,
                                       0xA4, 0x49, 0x1A, 0xA5, 0x33, 0x5E, 0x36, 0xC7};
constexpr u8 OTHER_GUID[DP_GUID_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Address k (below 20) of session test number test (below 12) in this
// process's loopback block.
inline std::string At(int test, int k) {
    return Loopback_Address(78, test * 20 + k);
}

inline DPlaySettings Quick_Settings() {
    DPlaySettings s;
    s.resendMs = 40;
    s.keepAliveMs = 100;
    // Sixty keep-alives: a busy machine has starved a session's thread for
    // more than two seconds, and a live link is not lost to that.
    s.timeoutMs = 6000;
    s.enumWaitMs = 300;
    s.enumRepeatMs = 80;
    // Twenty-five queries: a live session does not vanish from a list.
    s.sessionExpiryMs = 2000;
    // Every join and player the tests make has a host that answers.
    s.joinWaitMs = STATE_WAIT_MS;
    return s;
}

// Shortens the protocol's intervals for the scope.
class QuickProtocol {
  public:
    QuickProtocol() : saved_(DPlay_Settings) { DPlay_Settings = Quick_Settings(); }
    ~QuickProtocol() { DPlay_Settings = saved_; }

  private:
    DPlaySettings saved_;
};

inline HRESULT Connect(DirectPlay* dp, const u8* provider) {
    DirectPlayLobby lobby;
    DPCOMPOUNDADDRESSELEMENT e{};
    std::memcpy(e.guidDataType, DPAID_ServiceProvider, DP_GUID_SIZE);
    e.dwDataSize = DP_GUID_SIZE;
    e.lpData = provider;
    u32 size = 0;
    lobby.CreateCompoundAddress(&e, 1, nullptr, &size);
    std::vector<u8> address(size);
    lobby.CreateCompoundAddress(&e, 1, address.data(), &size);
    return dp->InitializeConnection(address.data(), size);
}

// Sets a variable for the scope, then puts back what was there.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A machine on UDP at `bind`, querying `discovery`, on port.
inline std::unique_ptr<DirectPlay> Udp_Machine(const std::string& bind,
                                               const std::string& discovery, u16 port) {
    ScopedVariable address("TORV_DPLAY_ADDRESS", bind);
    ScopedVariable onPort("TORV_DPLAY_PORT", std::to_string(port));
    ScopedVariable targets("TORV_DISCOVERY", discovery);
    auto dp = std::make_unique<DirectPlay>();
    if (Connect(dp.get(), DPSPGUID_IPX) != DP_OK) return nullptr;
    return dp;
}

// A machine on one end of a byte stream.
inline std::unique_ptr<DirectPlay> Stream_Machine(int fd) {
    auto dp = std::make_unique<DirectPlay>();
    if (!Session_Attach_Stream(fd) || Connect(dp.get(), DPSPGUID_SERIAL) != DP_OK) return nullptr;
    return dp;
}

inline DPSESSIONDESC2 Session_Desc(const char* name, u32 maxPlayers, const char* password = "") {
    DPSESSIONDESC2 d;
    d.dwFlags = DPSESSION_KEEPALIVE;
    std::memcpy(d.guidApplication, APP_GUID, DP_GUID_SIZE);
    d.dwMaxPlayers = maxPlayers;
    std::strncpy(d.name, name, DP_NAME_SIZE - 1);
    std::strncpy(d.password, password, DP_PASSWORD_SIZE - 1);
    d.dwUser2 = 7;
    return d;
}

inline BOOL Collect_Sessions(const DPSESSIONDESC2* d, u32*, u32 flags, void* context) {
    if (flags & DPESC_TIMEDOUT) return 0;
    static_cast<std::vector<DPSESSIONDESC2>*>(context)->push_back(*d);
    return 1;
}

inline std::vector<DPSESSIONDESC2> Find_Sessions(DirectPlay& dp, const u8* app, u32 flags,
                                                 const char* password = "") {
    DPSESSIONDESC2 d;
    std::memcpy(d.guidApplication, app, DP_GUID_SIZE);
    std::strncpy(d.password, password, DP_PASSWORD_SIZE - 1);
    std::vector<DPSESSIONDESC2> found;
    dp.EnumSessions(&d, 0, Collect_Sessions, &found, flags);
    return found;
}

// The sessions an enumeration lists once it lists count of them: one
// enumeration listens only for the protocol's short wait, which a loaded
// machine may let pass before the hosts answer, so it is made again until
// then (within the long bound; after it, the last one's list).
inline std::vector<DPSESSIONDESC2> Find_Sessions_Until(DirectPlay& dp, const u8* app, u32 flags,
                                                       std::size_t count) {
    std::vector<DPSESSIONDESC2> found;
    Eventually([&] {
        found = Find_Sessions(dp, app, flags);
        return found.size() == count;
    });
    return found;
}

constexpr u32 ENUM_FLAGS = DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_PASSWORDREQUIRED;

// Finds the first session of the application and joins it with password.
inline HRESULT Join_First(DirectPlay& dp, const char* password = "") {
    const std::vector<DPSESSIONDESC2> found = Find_Sessions_Until(dp, APP_GUID, ENUM_FLAGS, 1);
    if (found.empty()) return DPERR_NOSESSIONS;
    DPSESSIONDESC2 d = found[0];
    std::strncpy(d.password, password, DP_PASSWORD_SIZE - 1);
    return dp.Open(&d, DPOPEN_JOIN);
}

struct Received {
    DPID from = -1;
    DPID to = -1;
    std::vector<u8> bytes;
};

// The next message, waiting at most ms; from -1 when none came.
inline Received Wait_Message(DirectPlay& dp, int ms = STATE_WAIT_MS) {
    Received r;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::vector<u8> buffer(DP_MAX_MESSAGE);
    while (std::chrono::steady_clock::now() < end) {
        u32 size = static_cast<u32>(buffer.size());
        if (dp.Receive(&r.from, &r.to, DPRECEIVE_ALL, buffer.data(), &size) == DP_OK) {
            r.bytes.assign(buffer.begin(), buffer.begin() + size);
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    r.from = -1;
    return r;
}

// The next message from a player, skipping system messages.
inline Received Wait_Data(DirectPlay& dp, int ms = STATE_WAIT_MS) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Received r = Wait_Message(dp, 50);
        if (r.from > 0) return r;
    }
    return Received{};
}

inline u32 System_Type(const Received& r) {
    if (r.from != DPID_SYSMSG || r.bytes.size() < 4) return 0;
    return r.bytes[0] | (r.bytes[1] << 8) | (r.bytes[2] << 16) |
           (static_cast<u32>(r.bytes[3]) << 24);
}
inline DPID System_Player(const Received& r) {
    if (r.bytes.size() < 8) return 0;
    return static_cast<DPID>(r.bytes[4] | (r.bytes[5] << 8) | (r.bytes[6] << 16) |
                             (static_cast<u32>(r.bytes[7]) << 24));
}

// The next system message of a type, skipping others; from -1 when none.
inline Received Wait_System(DirectPlay& dp, u32 type, int ms = STATE_WAIT_MS) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Received r = Wait_Message(dp, 50);
        if (r.from == DPID_SYSMSG && System_Type(r) == type) return r;
    }
    return Received{};
}

inline std::vector<DPPLAYERINFO> Players_Of(DirectPlay& dp) {
    std::vector<DPPLAYERINFO> out;
    dp.EnumPlayers(
        nullptr,
        [](DPID, u32, const DPPLAYERINFO* p, u32, void* c) -> BOOL {
            static_cast<std::vector<DPPLAYERINFO>*>(c)->push_back(*p);
            return 1;
        },
        &out, 0);
    return out;
}

}  // namespace dplay_test
