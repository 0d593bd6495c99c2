// The lockstep's frame clock on a driven clock: latency levels and delays,
// the command and execution frames, the clock held at the allowed frame,
// the lost connection, the network pause and leaving.
#include <gtest/gtest.h>

#include "control/command/cmd_list.h"
#include "control/command/user_cmd.h"
#include "core/object/cmd.h"
#include "core/shell/game_state.h"
#include "netgame/lockstep/net_latency.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_send.h"
#include "tests/netgame/lockstep_fixture.h"

using namespace lockstep_test;

namespace {

TEST_F(Lockstep, LatencyLevelsGiveTheDelaysOfTheirTransportAndBack) {
    const i32 levels[] = {0, 60, 120, 180, 255};
    const struct {
        u8 transport;
        u32 delays[5];
    } cases[] = {{TRANSPORT_UDP, {6, 9, 12, 19, 25}}, {TRANSPORT_IPX_DATAGRAM, {3, 4, 6, 9, 12}}};
    for (const auto& c : cases) {
        Net_Session.transport = c.transport;
        for (i32 i = 0; i < 5; ++i) {
            Latency_Level_To_Delay(levels[i]);
            EXPECT_EQ(Net_Session.netDelay, c.delays[i]) << "level " << levels[i];
            EXPECT_EQ(Get_Latency_Level(), levels[i]);
        }
        // Levels between the steps take the step above them.
        Latency_Level_To_Delay(61);
        EXPECT_EQ(Net_Session.netDelay, c.delays[2]);
    }
    Net_Session.transport = TRANSPORT_UDP;
    Net_Session.netDelay = 10;
    EXPECT_EQ(Get_Latency_Level(), LATENCY_LEVEL_UNKNOWN);
    // Other transports keep their delay and know no level.
    Net_Session.transport = TRANSPORT_NONE;
    Net_Session.netDelay = 6;
    Latency_Level_To_Delay(255);
    EXPECT_EQ(Net_Session.netDelay, 6u);
    EXPECT_EQ(Get_Latency_Level(), LATENCY_LEVEL_UNKNOWN);
}

TEST_F(Lockstep, ANewDelayShowsItsLevelsLineAndADelayOfNoLevelIsRefused) {
    Net_Session.netDelay = 6;
    EXPECT_EQ(Set_Network_Delay(19), 1);
    EXPECT_EQ(Net_Session.netDelay, 19u);
    EXPECT_EQ(Shown_Lines(), std::vector<std::string>{"delay 180"});
    // A peer's command cannot push the schedule out of the clock's reach.
    EXPECT_EQ(Set_Network_Delay(10), 0);
    EXPECT_EQ(Set_Network_Delay(100000), 0);
    EXPECT_EQ(Net_Session.netDelay, 19u);
    EXPECT_EQ(Shown_Lines().size(), 1u);
}

// A command block whose first list, due at tick, waits for acknowledgement.
void Hold_Block(i32 tick) {
    Cmd c = {};
    c.code = 6001;
    c.executeTick = tick;
    u8 list[CMD_LIST_ROOM] = {};
    Cmd2CmdList(&c, list, 1);
    u8 m[NET_MESSAGE_SIZE] = {};
    NetMakeCommandData(list, 1, m);
    ASSERT_EQ(NetRing_Push(m), 1);
}

TEST_F(Lockstep, AnUnacknowledgedBlockHoldsTheCommandFrameBelowItsTick) {
    GameTick = 100;
    Net_Session.netDelay = 6;
    local->SetFrame(0, 0);
    EXPECT_EQ(NetCommandFrame(), 106u);
    EXPECT_EQ(Net_Game_Execute_Frame(), 107);
    Hold_Block(104);
    EXPECT_EQ(NetCommandFrame(), 103u);
    EXPECT_EQ(Net_Game_Execute_Frame(), 107);
    // The last block sent forces two frames past its first tick.
    Net_Session.lastBlockFirstTick = 110;
    EXPECT_EQ(Net_Game_Execute_Frame(), 112);
    // Outside network games: the next frame.
    gim->gameType = GAME_SKIRMISH;
    EXPECT_EQ(Net_Game_Execute_Frame(), 101);
    gim->gameType = GAME_NETWORK;
    Net_Session.lastBlockFirstTick = 400;
    EXPECT_EQ(test_support::Fatal_Of([] { Net_Game_Execute_Frame(); }), FATAL_EXECUTE_AHEAD);
}

TEST_F(Lockstep, TheClockRunsOneFrameAPeriodAndStopsAtTheAllowedFrame) {
    Start_At(100);
    b->SetFrame(300, 0);  // far ahead: does not move the clock by itself
    c->SetFrame(100, 0);
    for (i32 i = 0; i < 10; ++i) Step(41, {b, c});
    EXPECT_EQ(GameTick, 100u);
    // C announces 103: the allowed frame rises and the clock runs to it, one
    // frame a call even after a long gap.
    c->SetFrame(103, 0);
    ++Net_Session.received;
    Step(500, {b, c});
    EXPECT_EQ(Net_Session.allowedFrame, 103u);
    EXPECT_EQ(GameTick, 101u);
    for (i32 i = 0; i < 10; ++i) Step(41, {b, c});
    EXPECT_EQ(GameTick, 103u);
    // Not synchronised, paused: nothing moves.
    c->SetFrame(120, 0);
    ++Net_Session.received;
    Net_Session.paused = 1;
    Step(100, {b, c});
    EXPECT_EQ(GameTick, 103u);
}

TEST_F(Lockstep, TwoSecondsOfSilenceStopTheClockAndAskForTheWaitingScreen) {
    Start_At(100);
    b->SetFrame(400, 0);
    c->SetFrame(400, 0);
    for (i32 i = 0; i < 48; ++i) Step(42, {b});  // C falls silent
    EXPECT_EQ(Net_Session.lost, 1);
    const u32 stopped = GameTick;
    EXPECT_GT(stopped, 140u);
    EXPECT_EQ(Shown_Lines(),
              (std::vector<std::string>{"*** Connection lost ***", "*** Waiting ***"}));
    const UserCmd* wait = gCommandQueue.Pop();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->code, UC_NET_WAIT);
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
    for (i32 i = 0; i < 10; ++i) Step(42, {b, c});
    EXPECT_EQ(GameTick, stopped);
}

// A machine that comes late to the battle's first pass runs it at tick 0
// all the same: the clock never moves past a tick whose pass has not run.
TEST_F(Lockstep, TheClockWaitsForThePassOfTheTickItStandsOn) {
    Start_At(100);
    b->SetFrame(400, 0);
    c->SetFrame(400, 0);
    Net_Session.allowedFrame = 400;
    SchedulerLastTick = 99;
    for (i32 i = 0; i < 5; ++i) {
        Platform_Clock_Advance(500);
        b->lastHeard = c->lastHeard = timeGetTime();
        Net_Game_Frame_Update();
    }
    EXPECT_EQ(GameTick, 100u);
    Step(42, {b, c});
    EXPECT_EQ(GameTick, 101u) << "once tick 100's pass has run";
}

// The request can be lost on its way (a board that opens or closes empties
// the ring): the game asks again each two seconds it stays lost, but not
// while the waiting screen is asked for or another screen is on its way.
TEST_F(Lockstep, AWaitRequestLostOnItsWayIsAskedForAgainWhileNoScreenIsComing) {
    Start_At(100);
    b->SetFrame(400, 0);
    c->SetFrame(400, 0);
    for (i32 i = 0; i < 48 && !Net_Session.lost; ++i) Step(42, {b});
    ASSERT_EQ(Net_Session.lost, 1);
    const u32 stopped = GameTick;
    while (gCommandQueue.Pop()) {
    }
    const auto asked = [] {
        i32 n = 0;
        while (const UserCmd* cmd = gCommandQueue.Pop()) n += cmd->code == UC_NET_WAIT;
        return n;
    };
    for (i32 i = 0; i < 47; ++i) Step(42, {b});
    EXPECT_EQ(asked(), 0) << "not before two seconds";
    Step(42, {b});
    EXPECT_EQ(asked(), 1);
    LostPeerWaitRequested = 1;
    for (i32 i = 0; i < 60; ++i) Step(42, {b});
    EXPECT_EQ(asked(), 0) << "the screen is asked for";
    LostPeerWaitRequested = 0;
    NextPanelId = PANEL_GAME_OVER;
    for (i32 i = 0; i < 60; ++i) Step(42, {b});
    EXPECT_EQ(asked(), 0) << "another screen comes first";
    NextPanelId = NO_PANEL;
    for (i32 i = 0; i < 48; ++i) Step(42, {b});
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(GameTick, stopped) << "the clock stays stopped";
}

TEST_F(Lockstep, AFifthPauseIsIgnoredAndAResumeAfterItIsDone) {
    g_answering = {1, 2};
    for (i32 i = 0; i < 4; ++i) {
        NetTogglePause();
        EXPECT_EQ(Net_Session.paused, 1);
        NetTogglePause();
        EXPECT_EQ(Net_Session.paused, 0);
    }
    EXPECT_EQ(Sent_Of(NETMSG_PAUSE).size(), 8u);
    EXPECT_EQ(Sent_Of(NETMSG_RESUME).size(), 8u);
    g_sent.clear();
    NetTogglePause();
    EXPECT_EQ(Net_Session.paused, 0);
    EXPECT_TRUE(g_sent.empty());
    // Paused by another machine, the resume still goes out.
    Net_Apply_Pause_Notice(NETMSG_PAUSE, 1);
    EXPECT_EQ(Net_Session.paused, 1);
    NetTogglePause();
    EXPECT_EQ(Net_Session.paused, 0);
    EXPECT_EQ(Sent_Of(NETMSG_RESUME).size(), 2u);
    EXPECT_EQ(Shown_Lines().back(), "Resumed");
}

TEST_F(Lockstep, APauseWaitsForAMachineThatNeverAnswersAtMostThirtySeconds) {
    g_answering = {1};
    const u32 start = timeGetTime();
    NetTogglePause();
    EXPECT_EQ(Net_Session.paused, 1);
    EXPECT_GE(timeGetTime() - start, NET_PAUSE_WAIT_LIMIT_MS);
    EXPECT_LT(timeGetTime() - start, NET_PAUSE_WAIT_LIMIT_MS + 100);
    // Once a second to the silent one; the answering one was told once.
    const std::vector<Sent> notices = Sent_Of(NETMSG_PAUSE);
    i32 toB = 0, toC = 0;
    for (const Sent& s : notices) (s.machine == 1 ? toB : toC) += 1;
    EXPECT_EQ(toB, 1);
    EXPECT_GE(toC, 29);
    EXPECT_LE(toC, 31);
}

TEST_F(Lockstep, AMachineThatNeverAnswersALeaveIsDroppedAfterThirtySeconds) {
    Start_At(100);
    g_answering = {1};
    const u32 start = timeGetTime();
    EXPECT_EQ(Net_Leave_Game(LOOP_VICTORY, 0), 1);
    EXPECT_GE(timeGetTime() - start, NET_LEAVE_WAIT_LIMIT_MS);
    EXPECT_LT(timeGetTime() - start, NET_LEAVE_WAIT_LIMIT_MS + 100);
    EXPECT_EQ(Net_Session.leaving, 1);
    EXPECT_TRUE(b->closed && c->closed);
    const std::vector<Sent> notices = Sent_Of(NETMSG_LEAVE);
    EXPECT_GE(notices.size(), 30u);
    EXPECT_EQ(notices[0].machine, 1);
    // The battle ends once the frames promised to the others have run.
    const u32 ahead = NetCommandFrame() - GameTick + 1;
    Run_Ticks(ahead - 1);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Run_Ticks(1);
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
    // A second leave does not wait again.
    g_sent.clear();
    EXPECT_EQ(Net_Leave_Game(LOOP_DEFEAT, 0), 1);
    EXPECT_TRUE(g_sent.empty());
}

}  // namespace

namespace {

TEST_F(Lockstep, ALatencyChangeIsIssuedOnlyWhenTheLevelsDelayDiffers) {
    Net_Session.netDelay = 6;
    Net_Session.sendToAll = [](u8*) { return 1; };
    Net_Command_Hooks.queueNetCommand = Queue_Machine_Command;
    Issue_Latency_Change(0);
    EXPECT_TRUE(local->Queue()->readIndex == local->Queue()->writeIndex);
    Issue_Latency_Change(255);
    MachineCmdQueue* q = local->Queue();
    ASSERT_EQ(q->writeIndex - q->readIndex, 1);
    Cmd c[CMD_UNPACK_ROOM] = {};
    i32 n = 0;
    ASSERT_EQ(CmdList2Cmd(c, q->entries[q->readIndex], CMD_LIST_ROOM, &n), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(c[0].code, CMD_NETWORK_DELAY);
    EXPECT_EQ(c[0].param1, 25);
    EXPECT_EQ(c[0].team, 0);
    EXPECT_EQ(c[0].executeTick, static_cast<i32>(GameTick + 6 + 1));
    // The delay changes only when the command runs.
    EXPECT_EQ(Net_Session.netDelay, 6u);
}

// The clock stands at the allowed frame with every machine heard: a machine
// with no block out sends one without lists, once until the allowed frame
// rises, so that a peer that never acknowledges shows itself as silent.
i32 g_probes = 0;

TEST_F(Lockstep, AClockHeldTwoSecondsWithNoBlockOutSendsOneBlockWithoutLists) {
    g_probes = 0;
    Net_Session.sendToAll = [](u8* m) {
        if (Net_Message_Type(m) == NETMSG_COMMAND_BLOCK && m[NET_HEADER_SIZE] == 0) ++g_probes;
        return 1;
    };
    Start_At(100);
    for (i32 i = 0; i < 20; ++i) Step(42, {b, c});
    ASSERT_EQ(GameTick, 106u) << "held at the allowed frame";
    EXPECT_EQ(g_probes, 0) << "not within two seconds";
    for (i32 i = 0; i < 60; ++i) Step(42, {b, c});
    EXPECT_EQ(g_probes, 1);
    EXPECT_EQ(Net_Session.lost, 0);

    // With a block of its own out, a machine waits for its acknowledgement.
    b->SetFrame(140, 0);
    c->SetFrame(140, 0);
    ++Net_Session.received;
    Step(42, {b, c});
    u8 block[NET_MESSAGE_SIZE];
    NetMakeCommandData(nullptr, 0, block);
    Net_Set_Sequence(block, 1);
    ASSERT_EQ(NetRing_Push(block), 1);
    for (i32 i = 0; i < 120; ++i) Step(42, {b, c});
    EXPECT_EQ(g_probes, 1);
    NetRing_Reset();
}

}  // namespace
