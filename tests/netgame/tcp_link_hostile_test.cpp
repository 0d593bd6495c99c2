// Hostile and broken link peers: bad length words, a peer that stops in the
// middle of a frame, forged senders and notices, and the joined machine's
// side when its host misbehaves or goes away.
#include "tests/netgame/link_fixture.h"

namespace {

using namespace link_test;

class TcpLinkHostile : public LinkTest {
  protected:
    TcpLinkHostile() : LinkTest(2) {}
};

TEST_F(TcpLinkHostile, BadLengthWordsCloseThatPeerOnly) {
    struct Case {
        const char* what;
        std::uint16_t length;
    };
    const Case cases[] = {{"zero", 0}, {"below the header", 13}, {"above the limit", 2063}};
    ASSERT_EQ(Host(8), 1);
    TcpPeer good;
    ASSERT_EQ(Answer_Id(Join(good, 2)), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TcpPeer bad;
        ASSERT_EQ(Answer_Result(Join(bad, 3)), LINK_ADMITTED);
        bad.Send(Link_Raw_Frame(c.length, LINK_DATA, 40));
        EXPECT_TRUE(bad.Closed());
        // The others go on: a left notice, then data still flows.
        while (Next(200).any) {
        }
        while (!good.Quiet(50)) good.Read_Frame(100);
        good.Send(Link_Data_Frame(2, 1, "still here"));
        EXPECT_EQ(Next_Data().bytes, "still here");
    }
}

TEST_F(TcpLinkHostile, AStalledPeerHoldsNobodyAndCloseReturns) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer stalled, good, late;
    ASSERT_EQ(Answer_Id(Join(stalled, 2)), 2);
    ASSERT_EQ(Answer_Id(Join(good, 3)), 3);
    // A header that promises 500 bytes, then silence.
    stalled.Send(Link_Data_Frame(2, 0, std::string(486, 'z')).substr(0, 20));
    good.Send(Link_Data_Frame(3, 1, "through"));
    EXPECT_EQ(Next_Data().bytes, "through");
    EXPECT_EQ(Answer_Id(Join(late, 4)), 4);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TcpLink_Close(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
    EXPECT_TRUE(good.Closed());
}

TEST_F(TcpLinkHostile, AbortReturnsWithinThreeSecondsWhilePeersFlood) {
    Link_Service_Wait_Ms = LINK_SERVICE_WAIT_MS;
    ASSERT_EQ(Host(8), 1);
    TcpPeer flooder, reader;
    ASSERT_EQ(Answer_Id(Join(flooder, 2)), 2);
    ASSERT_EQ(Answer_Id(Join(reader, 3)), 3);  // never reads what it is sent
    std::atomic<bool> done{false};
    std::thread flood([&] {
        const std::string frame = Link_Data_Frame(2, 0, std::string(2048, 'f'));
        while (!done && flooder.Send(frame)) {
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TcpLink_Abort(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    done = true;
    shutdown(flooder.Fd(), SHUT_RDWR);
    flood.join();
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
}

// A joiner that stops reading fills its connection; the host's next send to
// it fails, and the host drops it as a lost player instead of waiting on it
// at every frame it relays.
TEST_F(TcpLinkHostile, AJoinerThatNeverReadsIsDroppedAndHoldsNobody) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer deaf, talker;
    ASSERT_EQ(Answer_Id(Join(deaf, 2)), 2);
    ASSERT_EQ(Answer_Id(Join(talker, 3)), 3);
    std::atomic<bool> done{false};
    std::thread flood([&] {
        // Each broadcast goes on to the joiner that never reads.
        const std::string frame = Link_Data_Frame(3, 0, std::string(2000, 'f'));
        while (!done && talker.Send(frame)) {
        }
    });
    // The host's own queue hears of the drop; the talker's frames pass by.
    bool dropped = false;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!dropped && std::chrono::steady_clock::now() < bound) {
        const link_test::Received r = Next(100);
        dropped = r.any && r.from == 0 && Int_At(r.bytes, 2) == LINK_PLAYER_LEFT &&
                  Int_At(r.bytes, 14) == 2;
    }
    done = true;
    shutdown(talker.Fd(), SHUT_WR);
    flood.join();
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(deaf.Closed());
    EXPECT_EQ(TcpLink_GetPlayerAddress(2), 0u);
    // The host goes on serving: a new joiner is answered at once.
    TcpPeer late;
    EXPECT_EQ(Answer_Id(Join(late, 4)), 4);
}

TEST_F(TcpLinkHostile, ForgedSendersNoticesAndEarlyDataAreNotBelieved) {
    ASSERT_EQ(Host(8), 1);
    TcpPeer a, b, stranger;
    ASSERT_EQ(Answer_Id(Join(a, 2)), 2);
    ASSERT_EQ(Answer_Id(Join(b, 3)), 3);
    while (Next(100).any) {
    }
    a.Read_Frame();
    // Claims to be the host and to be player 3.
    a.Send(Link_Data_Frame(1, 0, "forged"));
    const link_test::Received r = Next_Data();
    EXPECT_EQ(r.from, 2);
    EXPECT_EQ(Int_At(b.Read_Frame(), 6), 2);
    // A player-left notice from a joiner changes nothing.
    LinkSlot empty[LINK_SLOTS] = {};
    a.Send(Link_Notice(LINK_PLAYER_LEFT, 3, empty));
    a.Send(Link_Data_Frame(2, 1, "after"));
    EXPECT_EQ(Next().bytes, "after");
    EXPECT_EQ(TcpLink_GetPlayerAddress(3), Ipv4(Address(3).c_str()));
    // Data from a connection that never joined goes nowhere.
    ASSERT_TRUE(stranger.Connect(Address(4).c_str(), Address(1).c_str()));
    stranger.Send(Link_Data_Frame(2, 0, "stranger"));
    EXPECT_FALSE(Next(200).any);
    EXPECT_TRUE(b.Quiet());
    // A second join on one connection is refused; a short one is ignored.
    a.Send(Link_Join_Request("Again", "", 1, {}));
    EXPECT_EQ(Answer_Result(a.Read_Frame()), LINK_REFUSED);
    a.Send(Link_Raw_Frame(14 + 10, LINK_JOIN_REQUEST, 10));
    EXPECT_TRUE(a.Quiet());
    EXPECT_EQ(Tcp_Link.session.currentPlayers, 3);
}

class TcpLinkJoined : public LinkTest {
  protected:
    TcpLinkJoined() : LinkTest(4) {}
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(host.Listen(Address(1).c_str()));
        // The link joins from .2, the fake host listens at .1.
        setenv("TORV_LINK_ADDRESS", Address(2).c_str(), 1);
        setenv("TORV_NET_ADDRESS", Address(2).c_str(), 1);
        ASSERT_EQ(Connect_Params(Address(1)), 1);
    }
    // Runs TcpLink_Connect against the fake host's answer.
    i32 Join_With(const std::string& answer, std::string* request = nullptr) {
        i32 result = 0;
        std::thread joiner(
            [&] { result = TcpLink_Connect(0, name.c_str(), password, &record, 0); });
        std::string got;
        if (host.Accept()) got = host.Read_Frame();
        if (request) *request = got;
        if (!answer.empty()) host.Send(answer);
        joiner.join();
        return result;
    }
    std::string Admission(std::int32_t id) {
        NetSessionDesc session{};
        NetPlayerRecord player{};
        player.playerId = id;
        std::snprintf(player.name, sizeof player.name, "%s", "Me");
        table[0].used = 1;
        table[0].flags = LINK_SLOT_HOST;
        table[0].connection = -1;
        table[0].player.playerId = 1;
        table[1].used = 1;
        table[1].connection = 0;
        table[1].address = Ipv4(Address(2).c_str());
        table[1].player = player;
        return Link_Join_Answer(LINK_ADMITTED, session, player, table);
    }
    TcpPeer host;
    std::string name = "Me";
    const char* password = nullptr;
    NetPlayerRecord record{};
    LinkSlot table[LINK_SLOTS] = {};
};

TEST_F(TcpLinkJoined, TheRequestCutsNameAndPasswordAndCarriesPortAndProfile) {
    name = "AVeryLongPlayerNameIndeed";
    password = "123456789012";
    Online_Local_Profile.account = 4242;
    std::string request;
    EXPECT_EQ(Join_With(Link_Refusal(), &request), -1);
    ASSERT_EQ(request.size(), 14u + 176u);
    EXPECT_EQ(Int_At(request, 2), LINK_JOIN_REQUEST);
    EXPECT_EQ(request.substr(14, 21), std::string("AVeryLongPlayerNameI") + '\0');
    EXPECT_EQ(request.substr(14 + 21, 9), std::string("12345678") + '\0');
    EXPECT_EQ(Half_At(request, 14 + 30), NetGetLocalPort());
    EXPECT_EQ(Int_At(request, 14 + 32), 4242);
    EXPECT_TRUE(host.Closed());
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
}

TEST_F(TcpLinkJoined, BrokenAnswersFailTheJoin) {
    struct Case {
        const char* what;
        std::string answer;
    };
    const Case cases[] = {
        {"a result neither 0 nor 2",
         Link_Raw_Frame(18, LINK_JOIN_ANSWER, 4).replace(14, 1, "\x07")},
        {"an admission cut short", Link_Raw_Frame(14 + 100, LINK_JOIN_ANSWER, 100)},
        {"another frame type", Link_Data_Frame(1, 0, "hello")},
        {"a bad length word", Link_Raw_Frame(9, LINK_JOIN_ANSWER, 0)},
        {"no answer, the host closes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        i32 result = -5;
        std::thread joiner([&] { result = TcpLink_Connect(0, "Me", nullptr, &record, 0); });
        ASSERT_TRUE(host.Accept());
        host.Read_Frame();
        if (c.answer.empty())
            host.Drop();
        else
            host.Send(c.answer);
        joiner.join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
        host.Drop();
    }
}

TEST_F(TcpLinkJoined, JoinedMachineFiltersDataTakesTablesAndHearsHostLossOnce) {
    ASSERT_EQ(Join_With(Admission(5)), 1);
    EXPECT_EQ(record.playerId, 5);
    EXPECT_EQ(TcpLink_Mode(), LINK_JOINED);
    EXPECT_EQ(TcpLink_GetPlayerAddress(5), Ipv4(Address(2).c_str()));
    host.Send(Link_Data_Frame(1, 7, "not mine"));
    host.Send(Link_Data_Frame(0, 0, "from nobody"));
    host.Send(Link_Data_Frame(1, 5, "mine"));
    host.Send(Link_Data_Frame(3, 0, "everyone"));
    link_test::Received r = Next();
    EXPECT_EQ(r.bytes, "mine");
    EXPECT_EQ(r.from, 1);
    EXPECT_EQ(r.to, 5);
    EXPECT_EQ(Next().bytes, "everyone");
    // A joined notice replaces the table whole.
    table[2].used = 1;
    table[2].player.playerId = 6;
    table[2].address = Ipv4("127.65.4.9");
    host.Send(Link_Notice(LINK_PLAYER_JOINED, 6, table));
    r = Next();
    EXPECT_EQ(r.from, 0);
    EXPECT_EQ(r.bytes.size(), 14u + 1572u);
    EXPECT_EQ(TcpLink_GetPlayerAddress(6), Ipv4("127.65.4.9"));
    // Sends go to the host whatever the target.
    TcpLink_Send(5, 6, reinterpret_cast<const u8*>("up"), 2);
    const std::string up = host.Read_Frame();
    EXPECT_EQ(up.substr(14), "up");
    EXPECT_EQ(Int_At(up, 10), 6);

    host.Close();
    r = Next();
    ASSERT_TRUE(r.any);
    EXPECT_EQ(r.from, 0);
    EXPECT_EQ(r.bytes.size(), 14u);
    EXPECT_EQ(Int_At(r.bytes, 2), LINK_HOST_LOST);
    EXPECT_FALSE(Next(200).any);
    EXPECT_EQ(TcpLink_Mode(), LINK_HOST_GONE);
    EXPECT_EQ(TcpLink_Close(), 1);
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
}

TEST_F(TcpLinkJoined, ClosingGivesNoHostLostNotice) {
    ASSERT_EQ(Join_With(Admission(2)), 1);
    EXPECT_EQ(TcpLink_Close(), 1);
    EXPECT_TRUE(host.Closed());
    EXPECT_FALSE(Next(100).any);
}

}  // namespace
