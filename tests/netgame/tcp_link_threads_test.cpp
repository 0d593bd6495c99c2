// The link's threads against each other: the service and ping threads of a
// host and of a joined machine, a receive thread taking frames, and the main
// thread sending and looking players up, all at once (run under
// ThreadSanitizer too).
#include "tests/netgame/link_fixture.h"

namespace {

using namespace link_test;

class TcpLinkThreads : public LinkTest {
  protected:
    TcpLinkThreads() : LinkTest(3) {}
    void SetUp() override {
        LinkTest::SetUp();
        Link_Ping_Wait_Ms = 1;
        Link_Hooks.pingSendEcho = [](u32, i32) { return 12u; };
        Net_Session.transport = TRANSPORT_UDP;
    }
    // Takes frames off the queue, as the network receive thread does.
    void Start_Receiver() {
        receiver = std::thread([this] {
            u8 buffer[LINK_FRAME_MAX];
            i32 from, to, size;
            while (!done)
                if (TcpLink_Receive(&from, &to, buffer, &size)) received++;
        });
    }
    // The main thread's share: sends and lookups for a while.
    void Main_Thread_Work(i32 self) {
        const u8 data[100] = {};
        for (int i = 0; i < 300; ++i) {
            TcpLink_Send(self, i % 4, data, sizeof data);
            std::int32_t rating = 0;
            TcpLink_GetPlayerRating(2 + i % 3, &rating);
            TcpLink_GetPlayerAddress(2 + i % 3);
            TcpLink_GetPlayerPort(2 + i % 3);
            Net_GetPlayerPing(2 + i % 3);
            HeroItemInventory items;
            TcpLink_GetPlayerInfo(2, &items);
            if (i % 50 == 0) TcpLink_SetMaxPlayers(8);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void Stop_Receiver() {
        done = true;
        receiver.join();
    }
    std::thread receiver;
    std::atomic<bool> done{false};
    std::atomic<int> received{0};
};

TEST_F(TcpLinkThreads, HostServesJoinsLeavesAndRelaysWhileTheMainThreadWorks) {
    ASSERT_EQ(Host(8), 1);
    Start_Receiver();
    std::atomic<bool> stopPeers{false};
    std::thread peers([&] {
        // Joiners come, talk and go while the main thread works.
        for (int round = 0; !stopPeers && round < 20; ++round) {
            TcpPeer a, b;
            if (Join(a, 2 + round % 4).empty() || Join(b, 6 + round % 4).empty()) continue;
            for (int i = 0; i < 10; ++i) {
                a.Send(Link_Data_Frame(0, 0, std::string(200, 'a')));
                b.Send(Link_Data_Frame(0, 1, std::string(50, 'b')));
            }
        }
    });
    Main_Thread_Work(1);
    stopPeers = true;
    peers.join();
    EXPECT_EQ(TcpLink_Close(), 1);
    Stop_Receiver();
    EXPECT_GT(received.load(), 0);
}

TEST_F(TcpLinkThreads, JoinedMachineTakesNewTablesWhileTheMainThreadLooksUp) {
    TcpPeer host;
    ASSERT_TRUE(host.Listen(Address(1).c_str()));
    setenv("TORV_LINK_ADDRESS", Address(2).c_str(), 1);
    ASSERT_EQ(Connect_Params(Address(1)), 1);
    LinkSlot table[LINK_SLOTS] = {};
    for (int i = 0; i < 4; ++i) {
        table[i].used = 1;
        table[i].player.playerId = 1 + i;
        table[i].address = 0x0100007F + static_cast<u32>(i);
    }
    i32 joined = 0;
    std::thread joiner([&] { joined = TcpLink_Connect(0, "Me", nullptr, nullptr, 0); });
    ASSERT_TRUE(host.Accept());
    host.Read_Frame();
    host.Send(Link_Join_Answer(LINK_ADMITTED, NetSessionDesc{}, table[1].player, table));
    joiner.join();
    ASSERT_EQ(joined, 1);
    Start_Receiver();
    std::thread notices([&] {
        for (int i = 0; i < 200; ++i) {
            table[3].used = static_cast<u8>(i % 2);
            host.Send(Link_Notice(i % 2 ? LINK_PLAYER_JOINED : LINK_PLAYER_LEFT, 4, table));
            host.Send(Link_Data_Frame(1, 0, "tick"));
        }
    });
    std::thread drain([&] {
        while (host.Read_Frame(300).size()) {
        }
    });
    Main_Thread_Work(2);
    notices.join();
    EXPECT_EQ(TcpLink_Close(), 1);
    drain.join();
    Stop_Receiver();
    EXPECT_GT(received.load(), 0);
}

}  // namespace
