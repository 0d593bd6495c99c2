// The session layer between machines in one process: finding and joining a
// host, ids from the host, sends to one player or all, guaranteed sends
// through a lossy relay, silent machines, refusals and hostile frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/dplay/dplay_frame.h"
#include "platform/dplay/dplay_link.h"
#include "tests/netgame/dplay_fixture.h"
#include "tests/support/net_relay.h"
#include "tests/support/state_wait.h"
#include "tests/support/udp_peer.h"
#include "tools/formats/session_writer.h"

namespace dplay_test {

namespace {

DPID Create_Player(DirectPlay& dp, const char* name) {
    DPID id = 0;
    EXPECT_EQ(dp.CreatePlayer(&id, name, nullptr, nullptr, 0, 0), DP_OK) << name;
    return id;
}

std::vector<u8> Numbered(u32 n, u32 size) {
    std::vector<u8> m(size);
    for (u32 i = 0; i < size; ++i) m[i] = static_cast<u8>(n * 31 + i);
    m[0] = static_cast<u8>(n);
    m[1] = static_cast<u8>(n >> 8);
    return m;
}

}  // namespace

TEST(DPlaySession, HostsIsFoundJoinedAndGivesIdsAndSends) {
    QuickProtocol quick;
    auto host = Udp_Machine(At(0, 1), At(0, 1), 24811);
    auto joiner = Udp_Machine(At(0, 2), At(0, 1), 24811);
    ASSERT_TRUE(host && joiner);
    DPSESSIONDESC2 d = Session_Desc("Twenty-one characters", 4, "secret");
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID hostPlayer = Create_Player(*host, "Hosting");

    const std::vector<DPSESSIONDESC2> found = Find_Sessions_Until(*joiner, APP_GUID, ENUM_FLAGS, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].name, "Twenty-one characters");
    EXPECT_EQ(std::memcmp(found[0].guidInstance, d.guidInstance, DP_GUID_SIZE), 0);
    EXPECT_EQ(found[0].dwCurrentPlayers, 1u);
    EXPECT_EQ(found[0].dwMaxPlayers, 4u);
    EXPECT_EQ(found[0].dwUser2, 7u);
    // The password stays with the host.
    EXPECT_STREQ(found[0].password, "");

    ASSERT_EQ(Join_First(*joiner, "secret"), DP_OK);
    const DPID joined = Create_Player(*joiner, "Joining");
    EXPECT_NE(joined, 0);
    EXPECT_NE(joined, hostPlayer);

    const Received created = Wait_System(*host, DPSYS_CREATEPLAYERORGROUP);
    ASSERT_EQ(created.from, DPID_SYSMSG);
    EXPECT_EQ(System_Player(created), joined);
    EXPECT_STREQ(reinterpret_cast<const char*>(created.bytes.data() + 8), "Joining");

    const std::vector<DPPLAYERINFO> players = Players_Of(*joiner);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].id, hostPlayer);
    EXPECT_STREQ(players[0].name, "Hosting");
    EXPECT_EQ(players[1].id, joined);

    const u8 hello[] = {1, 2, 3};
    ASSERT_EQ(joiner->SendEx(joined, hostPlayer, 0, hello, 3, 0, 0), DP_OK);
    Received r = Wait_Data(*host);
    EXPECT_EQ(r.from, joined);
    EXPECT_EQ(r.to, hostPlayer);
    EXPECT_EQ(r.bytes, std::vector<u8>(hello, hello + 3));

    ASSERT_EQ(host->SendEx(hostPlayer, DPID_ALLPLAYERS, DPSEND_GUARANTEED, hello, 2, 0, 0), DP_OK);
    r = Wait_Message(*joiner);
    EXPECT_EQ(r.from, hostPlayer);
    EXPECT_EQ(r.to, joined);
    EXPECT_EQ(r.bytes.size(), 2u);

    // A message waits: its size is told before it is taken.
    ASSERT_EQ(host->SendEx(hostPlayer, joined, DPSEND_GUARANTEED, hello, 3, 0, 0), DP_OK);
    u32 size = 0;
    Eventually([&] {
        if (joiner->Receive(nullptr, nullptr, 0, nullptr, &size) == DPERR_BUFFERTOOSMALL)
            return true;
        size = 0;
        return false;
    });
    EXPECT_EQ(size, 3u);

    // A machine leaving destroys its players for the others.
    joiner.reset();
    const Received gone = Wait_System(*host, DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(System_Player(gone), joined);
    EXPECT_EQ(Players_Of(*host).size(), 1u);
}

TEST(DPlaySession, EnumerationShowsOnlyTheApplicationsAvailableSessions) {
    QuickProtocol quick;
    auto host = Udp_Machine(At(1, 1), At(1, 1), 24812);
    auto finder = Udp_Machine(At(1, 2), At(1, 1), 24812);
    ASSERT_TRUE(host && finder);
    DPSESSIONDESC2 d = Session_Desc("Locked", 2, "pw");
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    Create_Player(*host, "Host");

    // Each list that leaves the session out is taken once the host is
    // seen to answer.
    ASSERT_EQ(Find_Sessions_Until(*finder, APP_GUID, ENUM_FLAGS, 1).size(), 1u);
    EXPECT_EQ(Find_Sessions_Until(*finder, OTHER_GUID, ENUM_FLAGS, 0).size(), 0u);
    // A session with a password shows only to who says it may need one.
    EXPECT_EQ(Find_Sessions_Until(*finder, APP_GUID, DPENUMSESSIONS_AVAILABLE, 0).size(), 0u);

    DPSESSIONDESC2 now;
    ASSERT_EQ(host->GetSessionDesc(&now), DP_OK);
    now.dwFlags |= DPSESSION_JOINDISABLED;
    ASSERT_EQ(host->SetSessionDesc(&now), DP_OK);
    EXPECT_EQ(Find_Sessions_Until(*finder, APP_GUID, DPENUMSESSIONS_PASSWORDREQUIRED, 1).size(),
              1u);
    EXPECT_EQ(Find_Sessions_Until(*finder, APP_GUID, ENUM_FLAGS, 0).size(), 0u);
}

TEST(DPlaySession, JoinsAreRefusedWithTheirReason) {
    QuickProtocol quick;
    auto host = Udp_Machine(At(2, 1), At(2, 1), 24813);
    auto first = Udp_Machine(At(2, 2), At(2, 1), 24813);
    auto second = Udp_Machine(At(2, 3), At(2, 1), 24813);
    ASSERT_TRUE(host && first && second);
    DPSESSIONDESC2 d = Session_Desc("Pair", 2, "pw");
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    Create_Player(*host, "Host");

    EXPECT_EQ(Join_First(*first, "wrong"), DPERR_INVALIDPASSWORD);
    ASSERT_EQ(Join_First(*first, "pw"), DP_OK);
    Create_Player(*first, "First");
    // Two players of two: full, no longer listed as open to a join.
    EXPECT_EQ(Find_Sessions_Until(*second, APP_GUID, ENUM_FLAGS, 0).size(), 0u);
    const std::vector<DPSESSIONDESC2> all =
        Find_Sessions_Until(*second, APP_GUID, DPENUMSESSIONS_PASSWORDREQUIRED, 1);
    ASSERT_EQ(all.size(), 1u);
    DPSESSIONDESC2 full = all[0];
    std::strcpy(full.password, "pw");
    EXPECT_EQ(second->Open(&full, DPOPEN_JOIN), DPERR_SESSIONFULL);

    DPSESSIONDESC2 now;
    ASSERT_EQ(host->GetSessionDesc(&now), DP_OK);
    EXPECT_EQ(now.dwCurrentPlayers, 2u);
    now.dwMaxPlayers = 1;
    EXPECT_NE(host->SetSessionDesc(&now), DP_OK);  // below the players there are
    now.dwMaxPlayers = 3;
    now.dwFlags |= DPSESSION_JOINDISABLED;
    ASSERT_EQ(host->SetSessionDesc(&now), DP_OK);
    EXPECT_EQ(second->Open(&full, DPOPEN_JOIN), DPERR_JOINDISABLED);
    // The joined machine sees the host's changes.
    Eventually([&] {
        first->GetSessionDesc(&now);
        return now.dwMaxPlayers == 3;
    });
    EXPECT_EQ(now.dwMaxPlayers, 3u);
    EXPECT_TRUE(now.dwFlags & DPSESSION_JOINDISABLED);
}

TEST(DPlaySession, GuaranteedSendsArriveWholeAndInOrderThroughALossyRelay) {
    QuickProtocol quick;
    constexpr u16 PORT = 24814;
    NetRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start({{At(3, 11), At(3, 1)}, {At(3, 12), At(3, 2)}, {At(3, 13), At(3, 3)}},
                            PORT, 65, &error, 10))
        << error;
    auto host = Udp_Machine(At(3, 1), At(3, 11), PORT);
    auto a = Udp_Machine(At(3, 2), At(3, 11), PORT);
    auto b = Udp_Machine(At(3, 3), At(3, 11), PORT);
    ASSERT_TRUE(host && a && b);
    DPSESSIONDESC2 d = Session_Desc("Lossy", 8);
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID h = Create_Player(*host, "Host");
    ASSERT_EQ(Join_First(*a), DP_OK);
    const DPID pa = Create_Player(*a, "A");
    ASSERT_EQ(Join_First(*b), DP_OK);
    const DPID pb = Create_Player(*b, "B");
    ASSERT_EQ(Wait_System(*b, DPSYS_CREATEPLAYERORGROUP, 1).from, -1);  // B came last
    // A hears of B through the host, later than B itself on a loaded machine.
    Eventually([&] { return Players_Of(*a).size() >= 3; });
    ASSERT_EQ(Players_Of(*a).size(), 3u);

    constexpr u32 COUNT = 120;
    for (u32 n = 0; n < COUNT; ++n) {
        // To B alone (through the host) and to everyone, alternately.
        const std::vector<u8> m = Numbered(n, 3 + (n * 97) % 1900);
        ASSERT_EQ(a->SendEx(pa, n % 2 ? DPID_ALLPLAYERS : pb, DPSEND_GUARANTEED | DPSEND_ASYNC,
                            m.data(), static_cast<u32>(m.size()), 0, 0),
                  DPERR_PENDING);
    }
    for (u32 n = 0; n < COUNT; ++n) {
        const Received r = Wait_Message(*b);
        ASSERT_EQ(r.from, pa) << "message " << n << ", system message " << System_Type(r)
                              << " of player " << System_Player(r);
        EXPECT_EQ(r.to, pb);
        EXPECT_EQ(r.bytes, Numbered(n, 3 + (n * 97) % 1900)) << "message " << n;
    }
    for (u32 n = 1; n < COUNT; n += 2) {
        const Received r = Wait_Data(*host);
        ASSERT_EQ(r.from, pa);
        EXPECT_EQ(r.to, h);
        EXPECT_EQ(r.bytes, Numbered(n, 3 + (n * 97) % 1900)) << "message " << n;
    }
    relay.Stop();
    EXPECT_GT(relay.Stats().dropped, 0u);
}

TEST(DPlaySession, ASilentPlayerIsDestroyedAndASilentHostLosesTheSession) {
    QuickProtocol quick;
    constexpr u16 PORT = 24815;
    NetRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start({{At(4, 11), At(4, 1)}, {At(4, 12), At(4, 2)}}, PORT, 3, &error, 0))
        << error;
    auto host = Udp_Machine(At(4, 1), At(4, 11), PORT);
    auto joiner = Udp_Machine(At(4, 2), At(4, 11), PORT);
    ASSERT_TRUE(host && joiner);
    DPSESSIONDESC2 d = Session_Desc("Quiet", 8);
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID h = Create_Player(*host, "Host");
    ASSERT_EQ(Join_First(*joiner), DP_OK);
    const DPID j = Create_Player(*joiner, "Joiner");
    ASSERT_EQ(Wait_System(*host, DPSYS_CREATEPLAYERORGROUP).from, DPID_SYSMSG);

    // Keep-alives hold a quiet session open past the time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * Quick_Settings().timeoutMs));
    ASSERT_EQ(Players_Of(*host).size(), 2u);
    const u8 ping = 1;
    EXPECT_EQ(joiner->SendEx(j, h, 0, &ping, 1, 0, 0), DP_OK);

    relay.Stop();
    const Received gone = Wait_System(*host, DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(System_Player(gone), j);
    EXPECT_EQ(Wait_System(*joiner, DPSYS_SESSIONLOST).from, DPID_SYSMSG);
    EXPECT_NE(joiner->SendEx(j, h, 0, &ping, 1, 0, 0), DP_OK);
    DPSESSIONDESC2 now;
    EXPECT_NE(joiner->GetSessionDesc(&now), DP_OK);
}

namespace {

// A fake joiner speaking the wire format from the writer.
struct RawJoiner {
    UdpPeer peer;
    std::string host;
    u16 port;
    u32 sequence = 0;

    void Send(u8 kind, bool guaranteed, i32 from, i32 to, const std::vector<u8>& payload) {
        SessionFrameHeader h;
        h.kind = kind;
        h.flags = guaranteed ? 1 : 0;
        h.sequence = guaranteed ? ++sequence : 0;
        h.from = from;
        h.to = to;
        const std::vector<u8> f = Write_Session_Frame(h, payload);
        peer.SendTo(host.c_str(), port, f.data(), f.size());
    }
    // The next frame of a kind, skipping others.
    bool Expect(u8 kind, DPFrame* out) {
        for (int i = 0; i < 50; ++i) {
            const std::vector<u8> got = peer.Receive(STATE_WAIT_MS);
            if (got.empty()) return false;
            if (DPFrame_Read(got.data(), static_cast<u32>(got.size()), out) && out->kind == kind)
                return true;
        }
        return false;
    }
};

}  // namespace

TEST(DPlaySession, HostileFramesChangeNothing) {
    QuickProtocol quick;
    constexpr u16 PORT = 24816;
    auto host = Udp_Machine(At(5, 1), At(5, 1), PORT);
    auto honest = Udp_Machine(At(5, 3), At(5, 1), PORT);
    ASSERT_TRUE(host && honest);
    DPSESSIONDESC2 d = Session_Desc("Guarded", 8, "pw");
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID h = Create_Player(*host, "Host");
    ASSERT_EQ(Join_First(*honest, "pw"), DP_OK);
    const DPID other = Create_Player(*honest, "Honest");
    Wait_System(*host, DPSYS_CREATEPLAYERORGROUP);

    RawJoiner raw{UdpPeer(At(5, 2).c_str(), PORT), At(5, 1), PORT};
    ASSERT_TRUE(raw.peer.Bound());
    // Noise first: short, wrong magic, a wrong length.
    const u8 noise[] = {0x44, 0x50, 10, 0, 0, 0, 0, 0};
    raw.peer.SendTo(At(5, 1).c_str(), PORT, noise, sizeof noise);

    ByteWriter join;
    Write_Join_Payload(join, d.guidInstance, "pw");
    raw.Send(DPF_JOIN, false, 0, 0, join.data());
    DPFrame answer;
    ASSERT_TRUE(raw.Expect(DPF_JOIN_ANSWER, &answer));
    ASSERT_EQ(answer.payload.size(), 96u);
    EXPECT_EQ(DP_Get32(answer.payload.data()), 0u);
    for (u32 i = 0; i < DP_PASSWORD_SIZE; ++i)
        EXPECT_EQ(answer.payload[4 + 66 + i], 0) << "password byte " << i;

    ByteWriter add;
    Write_Player_Add_Payload(add, 77, "Raw", 0);
    raw.Send(DPF_PLAYER_ADD, true, 0, 0, add.data());
    DPFrame id;
    ASSERT_TRUE(raw.Expect(DPF_PLAYER_ID, &id));
    EXPECT_EQ(DP_Get32(id.payload.data()), 77u);
    const DPID mine = static_cast<DPID>(DP_Get32(id.payload.data() + 4));
    ASSERT_NE(mine, 0);
    Wait_System(*host, DPSYS_CREATEPLAYERORGROUP);

    // Data claiming another player's id, and a request to destroy another
    // machine's player, are dropped; data under its own id arrives.
    raw.Send(DPF_DATA, true, other, h, {9, 9});
    ByteWriter drop;
    drop.i32(other);
    raw.Send(DPF_PLAYER_DROP, true, 0, 0, drop.data());
    raw.Send(DPF_DATA, true, mine, h, {5});
    const Received r = Wait_Data(*host);
    EXPECT_EQ(r.from, mine);
    EXPECT_EQ(r.bytes, std::vector<u8>{5});
    EXPECT_EQ(Players_Of(*host).size(), 3u);
    EXPECT_EQ(Wait_Data(*host, 200).from, -1);
}

TEST(DPlaySession, AFrameNotAcknowledgedIsResentLessAndLessOften) {
    QuickProtocol quick;
    constexpr u16 PORT = 24817;
    auto host = Udp_Machine(At(6, 1), At(6, 1), PORT);
    ASSERT_TRUE(host);
    DPSESSIONDESC2 d = Session_Desc("Slow line", 8);
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    Create_Player(*host, "Host");

    // A joiner that hears the host's answer but never acknowledges it, and
    // keeps the link alive meanwhile.
    RawJoiner raw{UdpPeer(At(6, 2).c_str(), PORT), At(6, 1), PORT};
    ASSERT_TRUE(raw.peer.Bound());
    ByteWriter join;
    Write_Join_Payload(join, d.guidInstance, "");
    raw.Send(DPF_JOIN, false, 0, 0, join.data());
    std::vector<std::int64_t> copies;  // when each copy of the answer came
    while (copies.size() < 6) {
        std::int64_t at = 0;
        const std::vector<u8> got = raw.peer.Receive(STATE_WAIT_MS, &at);
        ASSERT_FALSE(got.empty()) << copies.size() << " copies of the answer";
        DPFrame f;
        if (DPFrame_Read(got.data(), static_cast<u32>(got.size()), &f) &&
            f.kind == DPF_JOIN_ANSWER && f.sequence == 1)
            copies.push_back(at);
        raw.Send(DPF_KEEPALIVE, false, 0, 0, {});
    }
    // Each resend waits twice as long as the one before, up to a limit. A
    // busy machine may hold the host's thread between reading its clock and
    // sending a copy, which shortens the next gap by as much: each gap is at
    // least half its wait, which resends that do not back off (a gap of one
    // interval each) fail from the third on.
    const i64 resendNs = i64{Quick_Settings().resendMs} * 1000000;
    for (size_t k = 1; k < copies.size(); ++k) {
        const i64 wait = resendNs * std::min<i64>(i64{1} << (k - 1), DP_RESEND_BACKOFF_LIMIT);
        EXPECT_GE(copies[k] - copies[k - 1], wait / 2) << "resend " << k;
    }
}

TEST(DPlaySession, RunsOverAByteStream) {
    QuickProtocol quick;
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    auto host = Stream_Machine(fds[0]);
    auto joiner = Stream_Machine(fds[1]);
    ASSERT_TRUE(host && joiner);
    DPSESSIONDESC2 d = Session_Desc("Cable", 2);
    ASSERT_EQ(host->Open(&d, DPOPEN_CREATE), DP_OK);
    const DPID h = Create_Player(*host, "Host");
    ASSERT_EQ(Join_First(*joiner), DP_OK);
    const DPID j = Create_Player(*joiner, "Joiner");
    for (u32 n = 0; n < 40; ++n) {
        const std::vector<u8> m = Numbered(n, 2 + n * 45);
        ASSERT_EQ(
            joiner->SendEx(j, h, DPSEND_GUARANTEED, m.data(), static_cast<u32>(m.size()), 0, 0),
            DP_OK);
    }
    Wait_System(*host, DPSYS_CREATEPLAYERORGROUP);
    for (u32 n = 0; n < 40; ++n) EXPECT_EQ(Wait_Data(*host).bytes, Numbered(n, 2 + n * 45));
    // The line hangs up: the session is lost.
    host.reset();
    EXPECT_EQ(Wait_System(*joiner, DPSYS_SESSIONLOST).from, DPID_SYSMSG);
}

}  // namespace dplay_test
