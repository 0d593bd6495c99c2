// Round trips: the ICMP echo's payload and its real exchange with the
// loopback address where the system allows echo sockets; the type 28 and
// 29 exchange with session players on the driven clock, through a session
// of this process's own players on a byte stream; and the room's levels.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "core/shell/game_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/message/net_message.h"
#include "netgame/ping/ping_state.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/room/net_room_ping.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "tests/netgame/dplay_fixture.h"

namespace ping_test {

u32 Loopback() {
    return htonl(INADDR_LOOPBACK);
}

// Whether the system lets this process's group open echo sockets.
bool Echo_Sockets_Allowed() {
    std::ifstream range("/proc/sys/net/ipv4/ping_group_range");
    long low = 1, high = 0;
    if (!(range >> low >> high)) return false;
    const long group = static_cast<long>(getgid());
    return low <= group && group <= high;
}

std::vector<u8> Char_Run(i32 n) {
    std::vector<u8> bytes;
    u8 c = 32;
    for (i32 i = 0; i < n; ++i) {
        bytes.push_back(c);
        c = c == 125 ? 32 : static_cast<u8>(c + 1);
    }
    return bytes;
}

constexpr int NAMESPACE_REFUSED = 77;

// In a child process: a network namespace with the loopback up and echo
// sockets allowed, then a start and one echo with its payload checked. 0,
// or the number of the step that failed.
int Echo_In_Own_Namespace() {
    if (unshare(CLONE_NEWNET) != 0) return NAMESPACE_REFUSED;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq lo{};
    std::strcpy(lo.ifr_name, "lo");
    if (s < 0 || ioctl(s, SIOCGIFFLAGS, &lo) != 0) return 1;
    lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
    if (ioctl(s, SIOCSIFFLAGS, &lo) != 0) return 2;
    close(s);
    {
        std::ofstream range("/proc/sys/net/ipv4/ping_group_range");
        range << "0 2147483647\n";
        if (!range.flush()) return NAMESPACE_REFUSED;
    }
    if (!Echo_Sockets_Allowed()) return NAMESPACE_REFUSED;
    if (Ping_Init(0) != 1) return 3;
    if (Ping_SendEcho(Loopback(), 100) >= PING_ECHO_TIMEOUT_MS) return 4;
    if (Ping_Link_Echo(Loopback(), 32) >= PING_ECHO_TIMEOUT_MS) return 5;
    IcmpHandle h = IcmpCreateFile();
    if (!h) return 6;
    const std::vector<u8> payload = Char_Run(100);
    std::vector<u8> reply(PING_REPLY_BUFFER);
    if (IcmpSendEcho(h, Loopback(), payload.data(), 100, nullptr, reply.data(), PING_REPLY_BUFFER,
                     1000) != 1)
        return 7;
    IcmpEchoReply r;
    std::memcpy(&r, reply.data(), sizeof r);
    if (r.address != Loopback() || r.dataSize != 100) return 8;
    if (std::memcmp(reply.data() + sizeof r, payload.data(), 100) != 0) return 9;
    // A reply buffer too small for the echo sends nothing.
    if (IcmpSendEcho(h, Loopback(), payload.data(), 100, nullptr, reply.data(), 100, 1000) != 0)
        return 10;
    IcmpCloseHandle(h);
    Ping_Shutdown();
    return 0;
}

// What one stand-in IcmpSendEcho call was given.
struct EchoCall {
    u32 address = 0;
    std::vector<u8> data;
    u32 replySize = 0;
    u32 timeout = 0;
    bool options = false;
};
inline std::vector<EchoCall> g_echoes;
inline u32 g_replyTime = 0;
inline u32 g_replies = 0;

u32 Record_Echo(IcmpHandle, u32 address, const void* data, u16 size, const void* options,
                void* reply, u32 replySize, u32 timeout) {
    const u8* bytes = static_cast<const u8*>(data);
    g_echoes.push_back(
        {address, std::vector<u8>(bytes, bytes + size), replySize, timeout, options != nullptr});
    IcmpEchoReply r{};
    r.address = address;
    r.roundTripTime = g_replyTime;
    std::memcpy(reply, &r, sizeof r);
    return g_replies;
}

class PingEcho : public ::testing::Test {
  protected:
    void SetUp() override {
        g_echoes.clear();
        g_replyTime = 0;
        g_replies = 0;
    }
    void TearDown() override { Ping_Shutdown(); }
    // The echo entry point replaced by the recorder after a start.
    static void Start_Recording() {
        Ping_Init(0);
        Ping_Icmp.sendEcho = Record_Echo;
    }
};

TEST_F(PingEcho, SendsTheCharacterRunAndGivesTheFirstReplysTime) {
    std::vector<u8> filled(100, 0);
    Ping_Fill_Payload(filled.data(), 100);
    ASSERT_EQ(filled, Char_Run(100));
    EXPECT_EQ(filled[93], 125);
    EXPECT_EQ(filled[94], 32);
    EXPECT_EQ(filled[99], 37);

    Start_Recording();
    g_replies = 1;
    g_replyTime = 42;
    EXPECT_EQ(Ping_SendEcho(Loopback(), 100), 42u);
    ASSERT_EQ(g_echoes.size(), 1u);
    EXPECT_EQ(g_echoes[0].address, Loopback());
    EXPECT_EQ(g_echoes[0].data, Char_Run(100));
    EXPECT_EQ(g_echoes[0].replySize, PING_REPLY_BUFFER);
    EXPECT_EQ(g_echoes[0].timeout, PING_ECHO_TIMEOUT_MS);
    EXPECT_FALSE(g_echoes[0].options);
}

TEST_F(PingEcho, NoReplyABadSizeOrNoStartReadsAsUnknown) {
    EXPECT_EQ(Ping_SendEcho(Loopback(), 32), PING_UNKNOWN_MS);  // never started
    Start_Recording();
    EXPECT_EQ(Ping_SendEcho(Loopback(), 32), PING_UNKNOWN_MS);  // no reply
    EXPECT_EQ(g_echoes.size(), 1u);
    g_replies = 1;
    for (i32 size : {-1, ICMP_MAX_DATA + 1}) EXPECT_EQ(Ping_SendEcho(Loopback(), size), 999u);
    EXPECT_EQ(g_echoes.size(), 1u) << "a bad size is never sent";
    Ping_Shutdown();
    EXPECT_EQ(Ping_SendEcho(Loopback(), 32), PING_UNKNOWN_MS);
    EXPECT_EQ(g_echoes.size(), 1u);
}

// The start succeeds exactly where the system allows echo sockets; then
// the loopback answers with the payload, else every echo reads as 999 and
// the link, which pings only with ICMP ready, stores 0.
TEST_F(PingEcho, TheLoopbackAnswersWhereTheSystemAllowsIt) {
    const bool allowed = Echo_Sockets_Allowed();
    ASSERT_EQ(Ping_Init(0), allowed ? 1 : 0);
    EXPECT_EQ(Ping_Init(0), 0) << "already started";
    if (!allowed) {
        EXPECT_EQ(Ping_SendEcho(Loopback(), 100), PING_UNKNOWN_MS);
        EXPECT_EQ(Ping_Link_Echo(Loopback(), 32), 0u);
        EXPECT_EQ(IcmpCreateFile(), nullptr);
        return;
    }
    EXPECT_LT(Ping_SendEcho(Loopback(), 100), PING_ECHO_TIMEOUT_MS);
    EXPECT_LT(Ping_Link_Echo(Loopback(), 32), PING_ECHO_TIMEOUT_MS);
}

// Where this process may make a network namespace of its own, the real
// exchange runs there with echo sockets allowed, whatever the system's
// own setting.
TEST_F(PingEcho, TheLoopbackAnswersInANamespaceThatAllowsEchoes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(Echo_In_Own_Namespace());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NAMESPACE_REFUSED) GTEST_SKIP() << "no network namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed step " << WEXITSTATUS(status);
}

TEST_F(PingEcho, OtherModesStartNothingAndClearTheFirstEntry) {
    Ping_Table[0].playerId = 5;
    Ping_Table[0].roundTrip = 70;
    Ping_Table[1].playerId = 6;
    EXPECT_EQ(Ping_Init(1), 0);
    EXPECT_EQ(Ping_Table[0].playerId, 0);
    EXPECT_EQ(Ping_Table[0].roundTrip, 0u);
    EXPECT_EQ(Ping_Table[1].playerId, 6) << "only the first entry";
    EXPECT_EQ(Ping_Icmp.sendEcho, nullptr);
    EXPECT_EQ(Ping_SendEcho(Loopback(), 32), PING_UNKNOWN_MS);
    Ping_Shutdown();
    Ping_Clear_Table();
}

// The type 28 messages sent, to whom.
struct PingSent {
    i32 from;
    i32 to;
    std::vector<u8> message;
};
inline std::vector<PingSent> g_sent;
inline i32 g_sendResult = 1;

i32 Record_Send(i32 from, i32 to, const u8* m, i32 length) {
    g_sent.push_back({from, to, std::vector<u8>(m, m + length)});
    return g_sendResult;
}

// A session hosted by this process on one end of a byte stream, holding
// the local player and remote-looking players of its own; guaranteed sends
// are recorded; the clock is driven from 10000.
class PingPlayers : public ::testing::Test {
  protected:
    static constexpr u32 START = 10000;

    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        dp = dplay_test::Stream_Machine(fds[0]);
        ASSERT_TRUE(dp);
        DPSESSIONDESC2 d = dplay_test::Session_Desc("Pings", 16);
        ASSERT_EQ(dp->Open(&d, DPOPEN_CREATE), DP_OK);
        Net_Transport.directPlay = dp.get();
        local = Add("Local");
        Net_Session.localPlayerId = local;
        Net_Session.transport = TRANSPORT_IPX_DATAGRAM;
        savedLink = Net_Link_Hooks;
        savedPing = Link_Hooks;
        savedDispatch = Net_Dispatch_Hooks;
        Net_Link_Hooks.sendGuaranteed = Record_Send;
        Install_Ping();
        g_sent.clear();
        g_sendResult = 1;
        Ping_Clear_Table();
        Platform_Clock_Drive(START);
    }
    void TearDown() override {
        Platform_Clock_Release();
        Ping_Clear_Table();
        Net_Link_Hooks = savedLink;
        Link_Hooks = savedPing;
        Net_Dispatch_Hooks = savedDispatch;
        Net_Session.localPlayerId = 0;
        Net_Session.transport = TRANSPORT_NONE;
        Net_Transport.directPlay = nullptr;
        NetEnumPlayers(0, nullptr);  // frees the list
        dp.reset();
        close(fds[1]);
    }
    i32 Add(const char* name) {
        DPID id = 0;
        EXPECT_EQ(dp->CreatePlayer(&id, name, nullptr, nullptr, 0, 0), DP_OK);
        return id;
    }
    static u32 Sent_Time(const PingSent& s) { return Peek_U32(s.message.data() + NET_HEADER_SIZE); }
    // The other machine's answer to the last ping, arriving ms later.
    static void Echo_Last(i32 from, u32 ms) {
        Platform_Clock_Advance(ms);
        std::vector<u8> echo = g_sent.back().message;
        echo[NETHDR_TYPE] = NETMSG_PING_ECHO;
        Net_Dispatch_Message(echo.data(), static_cast<i32>(echo.size()), NET_PATH_DIRECTPLAY, from);
    }
    static bool Has_Entry(i32 id) {
        for (const PingEntry& e : Ping_Table)
            if (e.playerId == id) return true;
        return false;
    }

    int fds[2] = {-1, -1};
    std::unique_ptr<DirectPlay> dp;
    i32 local = 0;
    NetLinkHooks savedLink;
    LinkHooks savedPing;
    NetDispatchHooks savedDispatch;
};

TEST_F(PingPlayers, APlayerIsPingedAtMostEveryFiveSeconds) {
    const i32 anna = Add("Anna");
    EXPECT_EQ(Ping_Player(local), 0u);
    EXPECT_TRUE(g_sent.empty()) << "the local player is never pinged";

    EXPECT_EQ(Ping_Player(anna), 0u);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].from, local);
    EXPECT_EQ(g_sent[0].to, anna);
    EXPECT_EQ(Net_Message_Type(g_sent[0].message.data()), NETMSG_PING);
    EXPECT_EQ(Sent_Time(g_sent[0]), START);

    Platform_Clock_Advance(3000);
    EXPECT_EQ(Ping_Player(anna), 0u) << "no echo yet";
    Echo_Last(anna, 0);
    EXPECT_EQ(Ping_Player(anna), 3000u);
    EXPECT_EQ(g_sent.size(), 1u);

    Platform_Clock_Advance(3000);
    EXPECT_EQ(Ping_Player(anna), 3000u);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(Sent_Time(g_sent[1]), START + 6000);
    Echo_Last(anna, 120);
    EXPECT_EQ(Ping_Player(anna), 120u);
}

// The other machine answers the type 28 with a type 29 carrying the time
// unchanged, but not while its battle runs.
TEST_F(PingPlayers, TheOtherMachineEchoesThePingBeforeTheBattle) {
    const i32 anna = Add("Anna");
    Ping_Player(anna);
    ASSERT_EQ(g_sent.size(), 1u);
    const std::vector<u8> ping = g_sent[0].message;
    Net_Dispatch_Message(ping.data(), static_cast<i32>(ping.size()), NET_PATH_DIRECTPLAY, local);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1].to, local);
    EXPECT_EQ(Net_Message_Type(g_sent[1].message.data()), NETMSG_PING_ECHO);
    EXPECT_EQ(Sent_Time(g_sent[1]), START);
    Echo_Last(anna, 250);
    EXPECT_EQ(Ping_Player(anna), 250u);

    battleRunning = 1;
    Net_Dispatch_Message(ping.data(), static_cast<i32>(ping.size()), NET_PATH_DIRECTPLAY, local);
    Echo_Last(anna, 50);
    battleRunning = 0;
    EXPECT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(Ping_Player(anna), 250u) << "no echo counts while the battle runs";
}

TEST_F(PingPlayers, StrayAndForgedEchoesChangeNothing) {
    const i32 anna = Add("Anna");
    const i32 boris = Add("Boris");
    Ping_Player(anna);
    Platform_Clock_Advance(80);
    u8 payload[4];
    Poke_I32(payload, static_cast<i32>(START));
    Ping_OnEcho(boris, payload, 4);  // never pinged
    EXPECT_FALSE(Has_Entry(boris));
    Ping_OnEcho(anna, payload, 3);  // too short
    Poke_I32(payload, static_cast<i32>(START + 500));
    Ping_OnEcho(anna, payload, 4);  // a time still to come
    EXPECT_EQ(Ping_Player(anna), 0u);
    Poke_I32(payload, static_cast<i32>(START));
    Ping_OnEcho(anna, payload, 4);
    EXPECT_EQ(Ping_Player(anna), 80u);
}

TEST_F(PingPlayers, ADepartedPlayerReadsAsUnknownAndLosesItsEntry) {
    const i32 anna = Add("Anna");
    Ping_Player(anna);
    Echo_Last(anna, 60);
    EXPECT_EQ(Ping_Player(anna), 60u);
    ASSERT_EQ(dp->DestroyPlayer(anna), DP_OK);
    EXPECT_EQ(Ping_Player(anna), PING_UNKNOWN_MS);
    EXPECT_FALSE(Has_Entry(anna));
    EXPECT_EQ(Ping_Player(12345), PING_UNKNOWN_MS) << "never in the session";
    EXPECT_EQ(g_sent.size(), 1u);
    // Back in the table, a newcomer starts afresh.
    const i32 boris = Add("Boris");
    EXPECT_EQ(Ping_Player(boris), 0u);
    EXPECT_EQ(g_sent.size(), 2u);
}

TEST_F(PingPlayers, ATenthPlayerFindsNoEntryAndIsNotPinged) {
    std::vector<i32> ids;
    for (i32 i = 0; i < PING_TABLE_SIZE + 1; ++i) ids.push_back(Add("P"));
    for (i32 i = 0; i < PING_TABLE_SIZE; ++i) EXPECT_EQ(Ping_Player(ids[i]), 0u);
    EXPECT_EQ(g_sent.size(), static_cast<size_t>(PING_TABLE_SIZE));
    EXPECT_EQ(Ping_Player(ids[PING_TABLE_SIZE]), PING_UNKNOWN_MS);
    EXPECT_EQ(g_sent.size(), static_cast<size_t>(PING_TABLE_SIZE));
    // One leaves: its entry serves the tenth.
    ASSERT_EQ(dp->DestroyPlayer(ids[3]), DP_OK);
    EXPECT_EQ(Ping_Player(ids[3]), PING_UNKNOWN_MS);
    EXPECT_EQ(Ping_Player(ids[PING_TABLE_SIZE]), 0u);
    EXPECT_EQ(g_sent.back().to, ids[PING_TABLE_SIZE]);
}

TEST_F(PingPlayers, AFailedSendReadsAsUnknownAndKeepsTheEntry) {
    const i32 anna = Add("Anna");
    g_sendResult = 0;
    EXPECT_EQ(Ping_Player(anna), PING_UNKNOWN_MS);
    EXPECT_TRUE(Has_Entry(anna));
    g_sendResult = 1;
    Platform_Clock_Advance(1000);
    EXPECT_EQ(Ping_Player(anna), 0u) << "not sent again before 5 s";
    EXPECT_EQ(g_sent.size(), 1u);
    Platform_Clock_Advance(PING_RESEND_MS);
    g_sendResult = 0;
    EXPECT_EQ(Ping_Player(anna), PING_UNKNOWN_MS);
    EXPECT_EQ(g_sent.size(), 2u);
}

// The room's rows on an IPX game read the round trips through the link's
// lookup: levels 1 to 4 by the time, 999 (a departed player) the last.
TEST_F(PingPlayers, TheRoomsLevelsFollowTheRoundTrips) {
    const i32 anna = Add("Anna");
    const struct {
        u32 ms;
        i32 level;
    } cases[] = {{199, 1}, {200, 2}, {399, 2}, {400, 3}, {998, 3}};
    for (const auto& c : cases) {
        Ping_Clear_Table();
        Ping_Player(anna);
        Echo_Last(anna, c.ms);
        EXPECT_EQ(Net_GetPlayerPing(anna), c.ms);
        EXPECT_EQ(Ping_Level(Net_GetPlayerPing(anna), PING_LEVEL_NONE), c.level) << c.ms;
    }
    ASSERT_EQ(dp->DestroyPlayer(anna), DP_OK);
    EXPECT_EQ(Ping_Level(Net_GetPlayerPing(anna), 1), PING_LEVEL_LOST);
}

}  // namespace ping_test

namespace ping_test {

// The receive thread records echoes while the main thread pings, and
// workers echo while the service starts and stops.
class PingThreads : public PingPlayers {};

TEST_F(PingThreads, EchoesRecordWhileTheMainThreadPings) {
    const i32 anna = Add("Anna");
    Ping_Player(anna);
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        u8 payload[4];
        Poke_I32(payload, static_cast<i32>(START));
        while (!done) Ping_OnEcho(anna, payload, 4);
    });
    for (u32 i = 1; i <= 2000; ++i) {
        Platform_Clock_Advance(1);
        EXPECT_LE(Ping_Player(anna), i);
    }
    done = true;
    receiver.join();
    EXPECT_EQ(g_sent.size(), 1u);
}

TEST_F(PingThreads, EchoesRunWhileTheServiceStartsAndStops) {
    Platform_Clock_Release();
    Ping_Init(0);
    std::atomic<bool> done{false};
    std::vector<std::thread> workers;
    for (i32 w = 0; w < 3; ++w)
        workers.emplace_back([&] {
            while (!done) EXPECT_LE(Ping_SendEcho(Loopback(), 32), PING_UNKNOWN_MS);
        });
    for (i32 i = 0; i < 20; ++i) {
        Ping_Shutdown();
        Ping_Init(0);
    }
    done = true;
    for (std::thread& t : workers) t.join();
    Ping_Shutdown();
}

}  // namespace ping_test
