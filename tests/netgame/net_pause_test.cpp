// Pauses from the other machines: each takes at most four a game, only a
// machine still playing pauses the game, and a pause lasts no longer than
// the machine that holds it: the silence check runs on while paused, and
// the pause ends when that machine is dropped.
#include "netgame/vote/machine_drop.h"
#include "tests/netgame/lockstep_fixture.h"

using namespace lockstep_test;

namespace {

TEST_F(Lockstep, ARemotePauseCountsAgainstItsSender) {
    for (i32 i = 0; i < NET_PAUSES_PER_GAME; ++i) {
        Net_Apply_Pause_Notice(NETMSG_PAUSE, 1);
        EXPECT_EQ(Net_Session.paused, 1);
        Net_Apply_Pause_Notice(NETMSG_RESUME, 1);
        EXPECT_EQ(Net_Session.paused, 0);
    }
    Net_Apply_Pause_Notice(NETMSG_PAUSE, 1);
    EXPECT_EQ(Net_Session.paused, 0) << "a fifth pause of the same machine";
    for (i32 sender : {0, 7}) {
        Net_Apply_Pause_Notice(NETMSG_PAUSE, sender);
        EXPECT_EQ(Net_Session.paused, 0) << "no machine that plays: " << sender;
    }
    Net_Apply_Pause_Notice(NETMSG_PAUSE, 2);
    EXPECT_EQ(Net_Session.paused, 1) << "another machine's first";
}

TEST_F(Lockstep, AMachineThatPausedAndFellSilentIsWaitedForAndItsPauseEndsWithItsDrop) {
    Start_At(100);
    b->SetFrame(400, 0);
    c->SetFrame(400, 0);
    Net_Session.allowedFrame = 400;
    Net_Apply_Pause_Notice(NETMSG_PAUSE, 2);
    for (i32 i = 0; i < 48 && !Net_Session.lost; ++i) Step(42, {b});  // C falls silent
    EXPECT_EQ(Net_Session.lost, 1);
    EXPECT_EQ(GameTick, 100u);

    c->Drop(GameTick + 6, DROP_BY_VOTE);
    EXPECT_EQ(Net_Session.paused, 0);
    EXPECT_EQ(Shown_Lines().back(), "Resumed");
    Net_Session.lost = 0;
    for (i32 i = 0; i < 10; ++i) Step(42, {b});
    EXPECT_GT(GameTick, 100u) << "the game runs on";
}

TEST_F(Lockstep, APauseOfThisMachineOrOfAnotherStaysWhenAThirdIsDropped) {
    Net_Apply_Pause_Notice(NETMSG_PAUSE, 1);
    c->Drop(10, DROP_SILENT);
    EXPECT_EQ(Net_Session.paused, 1);
}

}  // namespace
