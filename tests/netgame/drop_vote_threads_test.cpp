// The drop vote across threads: a fake peer sends the vote's messages to
// the synchronisation thread while the main thread does what the waiting
// screen's idle callback does each turn (the silent search, the notices,
// a vote step). Run under ThreadSanitizer, which picks the *Threads suites.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/shell/game_state.h"
#include "netgame/receive/net_sync.h"
#include "netgame/vote/drop_vote.h"
#include "platform/clock.h"
#include "tests/netgame/net_receive_fixture.h"

using namespace net_test;

namespace {

constexpr i32 ROUNDS = 40;

class DropVoteThreads : public NetReceiveGame {
  protected:
    void TearDown() override {
        NetStopThreads();
        Net_Sync_Thread_Enabled = false;
        Net_Dispatch_Hooks.dropVote = nullptr;
        Net_Dispatch_Hooks.closedMachineHeard = nullptr;
        Drop_Vote_Clear();
        Silent_List_Clear();
        NetReceiveGame::TearDown();
    }
    static std::vector<u8> Vote(i32 type, u8 mask) {
        ByteWriter w;
        if (type == NETMSG_DROP_NOTICE) {
            const u8 nine[9] = {};
            Write_Nine_Bytes_Payload(w, nine);
        } else if (type == NETMSG_DROP_PROPOSAL || type == NETMSG_FRAME_QUERY) {
            Write_Byte_Payload(w, mask);
        } else {
            const u32 frames[9] = {0, 0, 12, 0, 0, 0, 0, 0, 0};
            Write_Drop_Frames_Payload(w, mask, frames);
        }
        return Message(type, w, 1);
    }
};

TEST_F(DropVoteThreads, VoteMessagesArriveWhileTheWaitingScreenStepsTheVote) {
    Open(31);
    Install_Drop_Vote();
    {
        std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
        Net_Session.lost = 1;
        Net_Session.allowedFrame = GameTick;
        const u32 now = timeGetTime();
        a->lastHeard = now;         // heard from throughout the test
        b->lastHeard = now - 5000;  // silent
    }
    Net_Sync_Thread_Enabled = true;
    ASSERT_EQ(NetStartSyncThread(), 1);
    std::thread peer([this] {
        const i32 types[] = {NETMSG_DROP_NOTICE, NETMSG_DROP_PROPOSAL, NETMSG_FRAME_QUERY,
                             NETMSG_FRAME_ANSWER, NETMSG_DROP_ACK};
        for (i32 r = 0; r < ROUNDS; ++r) {
            const std::vector<u8> m = Vote(types[r % 5], 4);
            peerA->SendTo(Address(1).c_str(), NET_UDP_PORT, m.data(), m.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (i32 r = 0; r < ROUNDS; ++r) {
        Machines_FindSilent(timeGetTime(), &Silent_List.count, Silent_List.machines);
        Drop_Vote_Start();
        Drop_Vote_Send();
        Drop_Vote_Complete();
        Drop_Vote_Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    peer.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    NetStopThreads();
    // The peer's acknowledgement settles the vote: machine 2 is dropped.
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    EXPECT_EQ(b->closed, 1);
    EXPECT_EQ(b->dropped, 1);
    EXPECT_EQ(a->closed, 0);
}

}  // namespace
