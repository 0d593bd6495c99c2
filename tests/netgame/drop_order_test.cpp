// Drop orders over time: one that comes before this machine waits itself is
// kept and taken once it does (and forgotten when kept too long); one that
// names this machine makes it leave, lost, once no other machine is heard;
// a voter that missed the order gets it again with its next proposal; and
// a vote that cannot settle ends after 30 s.
#include <vector>

#include "core/shell/game_state.h"
#include "netgame/lockstep/net_frame.h"
#include "tests/netgame/drop_vote_fixture.h"

using namespace drop_vote_test;

namespace {

// B (0) here, C (1) silent, A (2) coordinates; A's order: drop C at 42.
class DropOrder : public DropVoteGame {
  protected:
    void Start_Voter() {
        Start(0, 1);
        Frame(1, 40);
    }
    static void Order_From_A() {
        const u32 frames[DROP_SLOTS] = {0, 42, 0};
        Deliver(NETMSG_DROP_ORDER, 2, Bit(1), frames);
    }
};

TEST_F(DropOrder, AnOrderBeforeThisMachineWaitsIsKeptAndTakenOnceItWaits) {
    Start_Voter();
    Net_Session.lost = 0;
    Order_From_A();
    EXPECT_FALSE(m[1]->closed);
    EXPECT_TRUE(Take().empty());
    Drop_Vote_Take_Kept_Orders();
    EXPECT_FALSE(m[1]->closed) << "not while this machine plays on";

    Net_Session.lost = 1;
    Drop_Vote_Take_Kept_Orders();
    EXPECT_TRUE(m[1]->closed);
    EXPECT_EQ(m[1]->dropped, 1);
    EXPECT_EQ(m[1]->dropFrame, 42u);
    const std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 2);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_ACK);
    EXPECT_EQ(sent[0].mask, Bit(1));
    Drop_Vote_Take_Kept_Orders();
    EXPECT_TRUE(Take().empty()) << "taken once";
}

TEST_F(DropOrder, AnOrderKeptLongerThanAVoteLastsIsForgotten) {
    Start_Voter();
    Net_Session.lost = 0;
    Order_From_A();
    Platform_Clock_Advance(DROP_VOTE_LIMIT_MS + 1);
    for (NetMachine* x : {m[0], m[2]}) x->lastHeard = timeGetTime();
    Net_Session.lost = 1;
    Drop_Vote_Take_Kept_Orders();
    EXPECT_FALSE(m[1]->closed);
    EXPECT_TRUE(Take().empty());
}

// The others dropped this machine and stopped talking to it: it drops them
// in turn and ends the game lost, without waiting for answers nobody gives.
TEST_F(DropOrder, AMachineVotedOutLeavesLostOnceNoOtherIsHeard) {
    Start(0, NOBODY);
    const u32 frames[DROP_SLOTS] = {30, 0, 0};
    Deliver(NETMSG_DROP_ORDER, 2, Bit(0), frames);
    Drop_Vote_Take_Kept_Orders();
    EXPECT_EQ(Net_Lockstep.votedOut, 0) << "the others are still heard";

    Platform_Clock_Advance(3000);
    Drop_Vote_Take_Kept_Orders();
    ASSERT_EQ(Net_Lockstep.votedOut, 1);
    Net_Game_Frame_Update();
    EXPECT_TRUE(m[1]->closed);
    EXPECT_TRUE(m[2]->closed);
    EXPECT_EQ(Net_Session.lost, 0);
    EXPECT_TRUE(Take().empty()) << "no leave notices";
    for (i32 i = 0; i < 100 && GameLoopState == LOOP_NEW_GAME; ++i) Run_Ticks(1);
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
}

TEST_F(DropOrder, AVoterThatMissedTheOrderGetsItAgainWithItsNextProposal) {
    Start(0, 2);
    m[2]->Drop(42, DROP_BY_VOTE);
    m[2]->dropped = 1;
    Net_Session.lost = 0;  // this machine plays on
    Deliver(NETMSG_DROP_PROPOSAL, 1, Bit(2));
    const std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 1);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_ORDER);
    EXPECT_EQ(sent[0].mask, Bit(2));
    EXPECT_EQ(sent[0].frames[2], 42u);
}

NetMachine* g_heard = nullptr;

// B, heard from throughout, never answers A's query: the vote cannot
// settle, and ends.
TEST_F(DropOrder, AVoteThatCannotSettleEndsAfterThirtySeconds) {
    Start(0, 2);
    g_heard = m[1];
    Drop_Vote_Hooks.pumpEvents = [] { g_heard->lastHeard = timeGetTime(); };
    const u32 start = timeGetTime();
    EXPECT_EQ(Machines_RunDropVote(), 1);
    EXPECT_GE(timeGetTime() - start, DROP_VOTE_LIMIT_MS);
    EXPECT_LT(timeGetTime() - start, DROP_VOTE_LIMIT_MS + DROP_VOTE_STEP_MS);
    EXPECT_FALSE(m[2]->closed);
    EXPECT_TRUE(No_Votes());
    i32 queries = 0;
    for (const VoteSent& s : Take()) queries += s.type == NETMSG_FRAME_QUERY && s.to == 1;
    EXPECT_GE(queries, static_cast<i32>(DROP_VOTE_LIMIT_MS / DROP_VOTE_STEP_MS) - 2);
}

}  // namespace
