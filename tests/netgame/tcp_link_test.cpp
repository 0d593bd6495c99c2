// The TCP link hosting in this process with fake joiners: admission and
// ids, the player table and its lookups, routing, the queue and the limits
// on names and passwords.
#include "tests/netgame/link_fixture.h"
#include "tests/support/state_wait.h"

namespace {

using namespace link_test;

// The host under test runs on the real link and its globals, while each TcpPeer is a raw socket
// playing a joiner. The host holds id 1, so the first joiner admitted gets 2. Join reads the
// answer itself; any later notices stay unread on that peer in arrival order, and a test must read
// them before it can see newer frames.
class TcpLinkHost : public LinkTest {
  protected:
    TcpLinkHost() : LinkTest(1) {}
};

// Plants one recognisable value for each lookup to find again: the account through
// TcpLink_GetPlayerAccount, the rating through TcpLink_GetPlayerRating, and the 77 through
// TcpLink_GetPlayerInfo.
OnlineProfile Profile_Rated(std::int32_t account, std::uint16_t rating) {
    OnlineProfile p{};
    p.account = account;
    p.values[ONLINE_PROFILE_RATING] = rating;
    p.heroItems.items[2][1] = 77;
    return p;
}

// Three joiners get 2, 3 and 4. Alpha (2) then leaves, and Delta must get 5 rather than the freed
// 2, so an old id cannot come to mean a new player.
TEST_F(TcpLinkHost, IdsRiseAndAreNeverReusedAndTheTableFollowsDepartures) {
    ASSERT_EQ(Host(8), 1);
    EXPECT_EQ(TcpLink_Mode(), LINK_HOSTING);
    EXPECT_EQ(Net_Local_Player.playerId, 1);
    EXPECT_EQ(Net_Session.host, 1);
    TcpPeer a, b, c, d;
    const std::string answerA = Join(a, 2, "Alpha", "", 0x1111, Profile_Rated(40, 1500));
    ASSERT_EQ(Answer_Result(answerA), LINK_ADMITTED);
    EXPECT_EQ(Answer_Id(answerA), 2);
    EXPECT_EQ(Answer_Id(Join(b, 3, "Bravo")), 3);
    EXPECT_EQ(Answer_Id(Join(c, 4, "Charlie")), 4);
    // Earlier joiners hear of each later one; the host queues each notice.
    const std::string joined = a.Read_Frame();
    EXPECT_EQ(Int_At(joined, 2), LINK_PLAYER_JOINED);
    // The payload starts after the 14-byte header, and a notice's payload opens with the id it
    // concerns. Alpha's first unread frame is about Bravo, id 3.
    EXPECT_EQ(Int_At(joined, 14), 3);
    // The host's queue gets a notice for each admission, Alpha's included, so the ids run 2, 3, 4.
    // Sender 0 marks a notice from the link itself, as no player has that id.
    for (int i = 0; i < 3; ++i) {
        const Received r = Next();
        ASSERT_TRUE(r.any);
        EXPECT_EQ(r.from, 0);
        EXPECT_EQ(r.to, 1);
        EXPECT_EQ(Int_At(r.bytes, 2), LINK_PLAYER_JOINED);
        EXPECT_EQ(Int_At(r.bytes, 14), 2 + i);
    }
    EXPECT_EQ(TcpLink_GetPlayerAddress(2), Ipv4(Address(2).c_str()));
    EXPECT_EQ(TcpLink_GetPlayerAddress(4), Ipv4(Address(4).c_str()));
    EXPECT_EQ(TcpLink_GetPlayerPort(2), 0x1111);
    EXPECT_EQ(TcpLink_GetPlayerAccount(2), 40);
    HeroItemInventory items{};
    ASSERT_EQ(TcpLink_GetPlayerInfo(2, &items), 1);
    EXPECT_EQ(items.items[2][1], 77);
    // The host's own slot carries its address on the latest connection.
    EXPECT_EQ(TcpLink_GetPlayerAddress(1), Ipv4(Address(1).c_str()));

    a.Close();
    // Waiting for this notice orders the test: the lookups below must run after the host has
    // handled the departure.
    const Received left = Next();
    ASSERT_TRUE(left.any);
    EXPECT_EQ(Int_At(left.bytes, 2), LINK_PLAYER_LEFT);
    EXPECT_EQ(Int_At(left.bytes, 14), 2);
    // Bravo has not yet read about Charlie, so that notice comes out ahead of the one about Alpha.
    EXPECT_EQ(Int_At(b.Read_Frame(), 2), LINK_PLAYER_JOINED);  // Charlie's
    EXPECT_EQ(Int_At(b.Read_Frame(), 2), LINK_PLAYER_LEFT);
    // The departed player's slot keeps its id, rating and ping entry.
    EXPECT_EQ(TcpLink_GetPlayerAddress(2), 0u);
    // Address and account read as 0 once the player is gone, while the rating below still answers
    // 1500.
    EXPECT_EQ(TcpLink_GetPlayerAccount(2), 0);
    std::int32_t rating = 0;
    EXPECT_EQ(TcpLink_GetPlayerRating(2, &rating), 1);
    EXPECT_EQ(rating, 1500);
    // Over UDP an id without a slot gives LINK_PING_UNKNOWN, so 0 here shows that id 2 is still
    // found.
    EXPECT_EQ(Net_GetPlayerPing(2), 0u);

    EXPECT_EQ(Answer_Id(Join(d, 5, "Delta")), 5);
    EXPECT_EQ(TcpLink_GetPlayerAddress(5), Ipv4(Address(5).c_str()));
}

TEST_F(TcpLinkHost, ANinthConnectionIsClosedUnanswered) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer peers[9];
    // These peers connect but send no join request, so the limit of eight counts open connections,
    // not admitted players.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(peers[i].Connect(Address(2 + i).c_str(), Address(1).c_str()));
    ASSERT_TRUE(peers[8].Connect(Address(10).c_str(), Address(1).c_str()));
    EXPECT_TRUE(peers[8].Closed());
    // The eight before it are held, and one of them can still join.
    peers[0].Send(Link_Join_Request("First", "", 1, {}));
    // Ids are given on admission, not on connection: with eight connections held, the first to
    // join still gets 2.
    EXPECT_EQ(Answer_Id(peers[0].Read_Frame()), 2);
}

TEST_F(TcpLinkHost, RefusalsHoldOnlyTheResultAndAdmissionsNoPassword) {
    struct Case {
        const char* what;
        i32 maxPlayers;
        const char* sessionPassword;
        const char* given;
        i32 result;
    };
    // The host counts as a player, so a maximum of 1 is already full. A password sent to a session
    // without one is ignored.
    const Case cases[] = {
        {"the maximum reached", 1, nullptr, "", LINK_REFUSED},
        {"a wrong password", 4, "secret", "guess", LINK_REFUSED},
        {"no password given", 4, "secret", "", LINK_REFUSED},
        {"the right password", 4, "secret", "secret", LINK_ADMITTED},
        {"no password needed", 4, nullptr, "anything", LINK_ADMITTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Host(c.maxPlayers, c.sessionPassword), 1);
        TcpPeer peer;
        const std::string answer = Join(peer, 2, "Joiner", c.given);
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(Answer_Result(answer), c.result);
        if (c.result == LINK_REFUSED) {
            EXPECT_EQ(answer.size(), 18u);
            EXPECT_FALSE(peer.Closed(100));  // the connection stays open
        } else {
            ASSERT_EQ(answer.size(), 14u + 1699u);
            // Within the session record that follows the 4-byte result, the name sits at 44 and
            // the password at 65, 9 bytes with its terminator. It must be zeroed even for a joiner
            // who gave the right one.
            EXPECT_EQ(answer.substr(14 + 4 + 65, 9), std::string(9, '\0'));
            EXPECT_STREQ(answer.c_str() + 14 + 4 + 44, "Session");
        }
        // Each case hosts anew with its own limit and password, so the link must be closed first.
        TcpLink_Close();
    }
}

TEST_F(TcpLinkHost, SetMaxPlayersRefusesBelowTheCount) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer a, b, c;
    Join(a, 2);
    Join(b, 3);
    // The host and two joiners make three. A maximum of 2 fails and leaves 8 in place; 3 equals
    // the count and is accepted, which leaves no room for the next joiner.
    EXPECT_EQ(TcpLink_SetMaxPlayers(2), 0);
    EXPECT_EQ(Tcp_Link.session.maxPlayers, 8);
    EXPECT_EQ(TcpLink_SetMaxPlayers(3), 1);
    EXPECT_EQ(Answer_Result(Join(c, 4)), LINK_REFUSED);
}

TEST_F(TcpLinkHost, DataIsRoutedByTargetUnderTheSendersOwnId) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer peers[3];  // ids 2, 3, 4
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Answer_Id(Join(peers[i], 2 + i)), 2 + i);
    // Drain the join notices everywhere.
    while (Next(100).any) {
    }
    // Peer 0 was told of ids 3 and 4, peer 1 of id 4 only, and peer 2 of nobody after itself. Left
    // unread, these notices would be taken for the first case's data.
    peers[0].Read_Frame();
    peers[0].Read_Frame();
    peers[1].Read_Frame();
    struct Case {
        const char* what;
        int from;  // peer index, -1 the host itself
        i32 target;
        // Whether the host's own queue should receive the frame. Its own sends never come back to
        // it, not even those to everyone or to id 1.
        bool hostQueue;
        bool reaches[3];
    };
    // Target 0 means everyone but the sender, and 1 the host. Any other target is a player id, so
    // 3 is peers[1]; an unknown id such as 99 reaches nobody.
    const Case cases[] = {
        {"joiner to all", 0, 0, true, {false, true, true}},
        {"joiner to the host", 0, 1, true, {false, false, false}},
        {"joiner to one", 0, 3, false, {false, true, false}},
        {"joiner to nobody known", 1, 99, false, {false, false, false}},
        {"host to all", -1, 0, false, {true, true, true}},
        {"host to itself", -1, 1, false, {false, false, false}},
        {"host to one", -1, 4, false, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = std::string("msg:") + c.what;
        if (c.from < 0)
            TcpLink_Send(1, c.target, reinterpret_cast<const u8*>(data.data()),
                         static_cast<i32>(data.size()));
        else
            peers[c.from].Send(Link_Data_Frame(2 + c.from, c.target, data));
        // An expected frame gets a generous wait, while proving that none comes costs the full
        // wait, so that one is short.
        const Received r = Next(c.hostQueue ? 2000 : 150);
        EXPECT_EQ(r.any, c.hostQueue);
        if (r.any) {
            EXPECT_EQ(r.from, 2 + c.from);
            // The target reads 1 even in the case where the joiner addressed the frame to 0.
            EXPECT_EQ(r.to, 1);
            EXPECT_EQ(r.bytes, data);
        }
        for (int i = 0; i < 3; ++i) {
            if (!c.reaches[i]) {
                // Silence is checked too, since a stray frame would otherwise be read as the
                // answer to a later case.
                EXPECT_TRUE(peers[i].Quiet(c.hostQueue ? 20 : 100)) << "peer " << i;
                continue;
            }
            const std::string got = peers[i].Read_Frame();
            EXPECT_EQ(got.substr(14), data) << "peer " << i;
            EXPECT_EQ(Int_At(got, 6), c.from < 0 ? 1 : 2 + c.from);
        }
    }
}

TEST_F(TcpLinkHost, TheQueueHoldsAtMost199Frames) {
    Link_Queue_Reset();
    const std::string frame = Link_Data_Frame(2, 0, "x");
    const u8* bytes = reinterpret_cast<const u8*>(frame.data());
    for (int i = 0; i < 199; ++i) ASSERT_EQ(Link_Queue_Push(bytes), 1) << i;
    // A push onto a full queue is refused and the count stays at 199. One pop then makes room for
    // exactly one more push, so 199 pops empty it again.
    EXPECT_EQ(Link_Queue_Push(bytes), 0);
    EXPECT_EQ(Link_Queue_Count(), 199);
    u8 out[LINK_FRAME_MAX];
    ASSERT_EQ(Link_Queue_Pop(out), 1);
    EXPECT_EQ(Link_Queue_Push(bytes), 1);
    for (int i = 0; i < 199; ++i) ASSERT_EQ(Link_Queue_Pop(out), 1);
    EXPECT_EQ(Link_Queue_Pop(out), 0);
}

TEST_F(TcpLinkHost, SessionNamesAndPasswordsAreCut) {
    ASSERT_EQ(Connect_Params(""), 1);
    ASSERT_EQ(
        TcpLink_Host("ABCDEFGHIJKLMNOPQRSTUVWXY", "HostPlayerNameLongerThan20", "123456789012", 4),
        1);
    // Names keep 20 characters, so the 25 letters end at T, and passwords keep 8.
    EXPECT_STREQ(Tcp_Link.session.name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(Tcp_Link.session.password, "12345678");
    EXPECT_STREQ(Net_Local_Player.name, "HostPlayerNameLonger");
    EXPECT_EQ(Tcp_Link.session.flags, NET_SESSION_FLAGS_KEEPALIVE);
    EXPECT_EQ(0, std::memcmp(Tcp_Link.session.application, NET_APPLICATION_GUID, 16));
}

TEST_F(TcpLinkHost, PingsByTransport) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer a;
    Join(a, 2);
    // Gives id times 10, so a result from this hook is easy to tell apart: only the IPX case
    // expects it, 7 giving 70. Modem with id 2 must give 0, not 20.
    Link_Hooks.pingPlayer = [](i32 id) { return static_cast<u32>(id * 10); };
    struct Case {
        u8 transport;
        i32 id;
        u32 ping;
    };
    // Only UDP tells a known id from an unknown one; serial answers 0 even for 999.
    const Case cases[] = {
        {TRANSPORT_UDP, 2, 0},           {TRANSPORT_UDP, 999, LINK_PING_UNKNOWN},
        {TRANSPORT_SERIAL, 999, 0},      {TRANSPORT_MODEM, 2, 0},
        {TRANSPORT_IPX_DATAGRAM, 7, 70},
    };
    for (const Case& c : cases) {
        // The transport is switched under a running host, as the ping lookup goes by its value at
        // the time of the call.
        Net_Session.transport = c.transport;
        EXPECT_EQ(Net_GetPlayerPing(c.id), c.ping) << int(c.transport) << " " << c.id;
    }
}

TEST_F(TcpLinkHost, ThePingThreadStoresTheEchoTimeOfEveryOtherSlot) {
    Link_Ping_Wait_Ms = 10;
    // A wrong payload yields 0, which would leave the wait below unsatisfied. The shift takes the
    // last octet of an address in network byte order on a little-endian machine, so one ending in
    // .7 gives 107.
    Link_Hooks.pingSendEcho = [](u32 address, i32 payload) {
        return payload == LINK_PING_PAYLOAD ? (address >> 24) + 100u : 0u;
    };
    ASSERT_EQ(Host(8), 1);
    TcpPeer a;
    Join(a, 7);
    Net_Session.transport = TRANSPORT_UDP;
    // The ping thread stores the value in its own time, and the entry reads 0 until then, so the
    // test polls.
    Eventually([] { return Net_GetPlayerPing(2) != 0; });
    // The echo time the hook gives: 100 and the last byte of the joiner's address.
    EXPECT_EQ(Net_GetPlayerPing(2), 100u + (inet_addr(Address(7).c_str()) >> 24));
    EXPECT_EQ(Net_GetPlayerPing(1), 0u);  // never its own
}

TEST_F(TcpLinkHost, NetConnectKeepsTheRecordOrPassesOtherKindsOn) {
    ASSERT_EQ(Connect_Params("127.65.1.9"), 1);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_UDP);
    EXPECT_STREQ(Tcp_Link.connection.text, "127.65.1.9");
    EXPECT_NE(NetGetLocalPort(), 0);
    // A text that does not end within its record is refused, nothing kept.
    NetConnection unended{CONNECT_TCPIP, {}};
    // Fills the whole field so that no terminator remains. The refusal must also leave the earlier
    // text in place.
    std::memset(unended.text, '7', sizeof unended.text);
    EXPECT_EQ(NetConnect(unended), 0);
    EXPECT_STREQ(Tcp_Link.connection.text, "127.65.1.9");
    // Other kinds go to the session layer, which sets its transport byte.
    NetConnection ipx{CONNECT_IPX, {}};
    NetConnect(ipx);
    EXPECT_EQ(Net_Session.transport, TRANSPORT_IPX_DATAGRAM);
}

TEST_F(TcpLinkHost, LocalPortWordCarriesPortAndAddressHead) {
    ASSERT_EQ(Host(8), 1);
    const u32 word = TcpLink_GetLocalPort();
    // The low half is the port in network byte order, the high half the first two octets of the
    // host's address. On a little-endian machine port 4801 (0x12C1) reads as 0xC112, and an
    // address starting 127.65 gives 0x417F above it.
    EXPECT_EQ(word & 0xFFFF, htons(4801));
    EXPECT_EQ(word >> 16, Ipv4(Address(1).c_str()) & 0xFFFF);
    TcpLink_Close();
    EXPECT_EQ(TcpLink_GetLocalPort(), 0u);
}

}  // namespace
