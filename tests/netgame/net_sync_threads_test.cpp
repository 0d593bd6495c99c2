// The synchronisation thread on its own thread: a fake peer feeds it frame
// reports and command blocks while the main thread issues commands and
// moves the frame on (under the net-state lock, as the frame timer does)
// and runs the machines' due lists.
// Run under ThreadSanitizer, which picks the *Threads suites.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/shell/game_state.h"
#include "netgame/receive/net_sync.h"
#include "netgame/ring/net_ring.h"
#include "tests/netgame/net_receive_fixture.h"

using namespace net_test;

namespace {

constexpr u32 BLOCKS = 40;
constexpr u32 FAR_TICK = 1000;

class NetSyncThreads : public NetReceiveGame {
  protected:
    void TearDown() override {
        NetStopThreads();
        Net_Sync_Thread_Enabled = false;
        battleRunning = 0;
        NetReceiveGame::TearDown();
    }
};

TEST_F(NetSyncThreads, ThePeersBlocksAreQueuedWhileTheMainThreadIssuesCommands) {
    Open(30);
    Net_Sync_Thread_Enabled = true;
    battleRunning = 1;
    GameLoopState = LOOP_NEW_GAME;
    ASSERT_EQ(NetStartSyncThread(), 1);
    EXPECT_EQ(NetStartSyncThread(), 0) << "one runs already";

    std::thread peer([this] {
        for (u32 q = 1; q <= BLOCKS; ++q) {
            const std::vector<u8> block = Block(1, q, FAR_TICK + q, q);
            const std::vector<u8> report = Report(1, q, 0, q);
            peerA->SendTo(Address(1).c_str(), NET_UDP_PORT, block.data(), block.size());
            peerA->SendTo(Address(1).c_str(), NET_UDP_PORT, report.data(), report.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    for (u32 k = 0; k < BLOCKS; ++k) {
        {
            std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
            ++GameTick;
        }
        u8 list[CMD_LIST_ROOM];
        CmdList_SetVoid(list);
        Poke_I32(list + CMD_LIST_TICK, static_cast<i32>(GameTick + 5));
        EXPECT_EQ(Net_Send_Command_Lists(list, 1), 1);
        Machines_ProcessCommands();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    peer.join();

    // Blocks the socket's small buffer dropped come again on request.
    for (i32 wait = 0; wait < 200; ++wait) {
        {
            std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
            if (a->received == BLOCKS) break;
            const u32 missing = a->received + 1;
            const std::vector<u8> again = Block(1, missing, FAR_TICK + missing, missing);
            peerA->SendTo(Address(1).c_str(), NET_UDP_PORT, again.data(), again.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    NetStopThreads();
    EXPECT_FALSE(NetSyncThreadRunning());
    EXPECT_EQ(a->received, BLOCKS);
    EXPECT_EQ(Queued(a), static_cast<i32>(BLOCKS));
    EXPECT_EQ(Net_Session.sentCount, BLOCKS);
    EXPECT_GT(Net_Sync_Pass_Count(), 0u);
    EXPECT_FALSE(Got(*peerA, NETMSG_FRAME_REPORT).empty()) << "the thread reported";
}

}  // namespace
