// The drop vote between machines A, B and C (C silent) through the receive
// side's dispatch, message by message: the proposal, the frame query and
// answer, the order and its acknowledgement, from the coordinator's side
// and from the other voter's; no drop by a part of the game cut off from
// the rest; the silent search's drops without a vote; the drop notices;
// the drop report.
#include <cstring>
#include <vector>

#include "tests/netgame/drop_vote_fixture.h"

using namespace drop_vote_test;

namespace {

std::vector<std::vector<u8>> g_dropReports;

TEST_F(DropVoteGame, TheCoordinatorAsksCollectsDropsAtTheLargestFrameAndTellsEveryMachine) {
    Start(0, 2);  // A here; C silent; A follows C, wrapping
    Frame(2, 40);
    Deliver(NETMSG_DROP_PROPOSAL, 1, Bit(2));  // B proposes C
    EXPECT_EQ(m[1]->proposalSent, 1);
    EXPECT_EQ(m[2]->dropVotes[1].state, DROP_ENTRY_PROPOSED);

    ASSERT_EQ(Step(), 1);  // A proposes too, takes its own view and asks B
    EXPECT_EQ(m[2]->dropVotes[0].state, DROP_ENTRY_REPORTED);
    EXPECT_EQ(m[2]->dropVotes[0].frame, 40u);
    std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 1);
    EXPECT_EQ(sent[0].type, NETMSG_FRAME_QUERY);
    EXPECT_EQ(sent[0].mask, Bit(2));

    const u32 bView[DROP_SLOTS] = {0, 0, 42};
    Deliver(NETMSG_FRAME_ANSWER, 1, Bit(2), bView);
    EXPECT_EQ(m[2]->dropVotes[1].state, DROP_ENTRY_REPORTED);

    // Every voter reported: A drops C at 42 and orders it of B and of C.
    ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(m[2]->closed);
    EXPECT_EQ(m[2]->dropped, 1);
    EXPECT_EQ(m[2]->dropFrame, 42u);
    EXPECT_EQ(Queued(2, CMD_MACHINE_DROPPED).at(0).executeTick, 43);
    sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].to, static_cast<i32>(i) + 1);
        EXPECT_EQ(sent[i].type, NETMSG_DROP_ORDER);
        EXPECT_EQ(sent[i].mask, Bit(2));
        EXPECT_EQ(sent[i].frames[2], 42u);
    }

    // Again to B until it acknowledges; then nothing is left to do.
    ASSERT_EQ(Step(), 1);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 1);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_ORDER);
    Deliver(NETMSG_DROP_ACK, 1, Bit(2));
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DropVoteGame, TheOtherVoterProposesAnswersAndDropsOnTheOrderThenRunsTheDropNextFrame) {
    Start(0, 1);  // B here (0); C is 1; A (2) follows C and coordinates
    Frame(1, 40);
    ASSERT_EQ(Step(), 1);
    std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 2);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_PROPOSAL);
    EXPECT_EQ(sent[0].mask, Bit(1));

    Deliver(NETMSG_FRAME_QUERY, 2, Bit(1));
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, NETMSG_FRAME_ANSWER);
    EXPECT_EQ(sent[0].to, 2);
    EXPECT_EQ(sent[0].mask, Bit(1));
    EXPECT_EQ(sent[0].frames[1], 40u);

    const u32 order[DROP_SLOTS] = {0, 42, 0};
    Deliver(NETMSG_DROP_ORDER, 2, Bit(1), order);
    EXPECT_TRUE(m[1]->closed);
    EXPECT_EQ(m[1]->dropped, 1);
    EXPECT_EQ(m[1]->dropFrame, 42u);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_ACK);
    EXPECT_EQ(sent[0].mask, Bit(1));

    // The machine's items go back, and its team falls, on frame 43 only.
    Run_Ticks(static_cast<i32>(42 - GameTick));
    EXPECT_TRUE(g_released.empty());
    Run_Ticks(1);
    EXPECT_EQ(GameTick, 43u);
    EXPECT_EQ(g_released, std::vector<i32>{1});
}

// Two silent machines of three: the one left is no quorum and drops
// nobody; once it has heard neither for as long as a vote lasts, it leaves.
TEST_F(DropVoteGame, APartCutOffFromTheRestDropsNobodyAndInTheEndLeaves) {
    Start(0, 2);
    Silence(1);
    i32 steps = 1;
    while (Step() && steps < 10) ++steps;
    EXPECT_LT(steps, 10) << "the vote ends";
    EXPECT_FALSE(m[1]->closed);
    EXPECT_FALSE(m[2]->closed);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Net_Lockstep.votedOut, 0);
    Platform_Clock_Advance(DROP_VOTE_LIMIT_MS);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Net_Lockstep.votedOut, 1);
    EXPECT_FALSE(m[1]->closed) << "the leave itself drops them";
}

class AllyTeam : public PlayerTeam {
  public:
    AllyTeam(i32 n, const char* name, u8 allies, i32 defeated)
        : PlayerTeam(n, name), allies(allies), defeated(defeated) {}
    i32 IsAllied(i32 k) const override { return (allies >> k) & 1; }
    i32 IsDefeated() const override { return defeated; }
    u8 allies;
    i32 defeated;
};

TEST_F(DropVoteGame, ASilentMachineWhoseTeamNoLongerMattersIsDroppedWithoutAVote) {
    const struct {
        const char* why;
        i32 won;
        u8 localAllies;
        i32 localDefeated;
        i32 silentDefeated;
        bool dropped;
    } cases[] = {
        {"ally of a local team that won", 0, Bit(2), 0, 0, true},
        {"enemy of a local team that won", 0, 0, 0, 0, false},
        {"a winner while the local team lost", 2, 0, 1, 0, true},
        {"defeated while the local team lost", -1, 0, 1, 1, true},
        {"still playing while the local team lost", -1, 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Start(0, 2);
        GameInfoManager* g = GetGameInfoManager();
        delete g->teams[0];
        delete g->teams[2];
        g->teams[0] = g->localTeam = new AllyTeam(0, "Ann", c.localAllies, c.localDefeated);
        g->teams[2] = new AllyTeam(2, "Cid", 0, c.silentDefeated);
        g_wonTeam = c.won;
        i32 count = -1, list[DROP_SLOTS];
        const i32 none = Machines_FindSilent(NOW, &count, list);
        EXPECT_EQ(m[2]->closed != 0, c.dropped);
        EXPECT_EQ(none, c.dropped ? 1 : 0);
        EXPECT_EQ(count, c.dropped ? 0 : 1);
        if (c.dropped) EXPECT_TRUE(Shown_Lines().empty()) << "a silent drop shows no line";
        g->DeleteAll();
    }
}

TEST_F(DropVoteGame, NoMachineIsSilentWhileTheClockMayRunUnpaused) {
    Start(0, 2);
    Net_Session.allowedFrame = GameTick + 1;
    i32 count = -1, list[DROP_SLOTS];
    EXPECT_EQ(Machines_FindSilent(NOW, &count, list), 1);
    // A pause holds the clock as surely: a silent machine is found then.
    Net_Session.paused = 1;
    EXPECT_EQ(Machines_FindSilent(NOW, &count, list), 0);
    EXPECT_EQ(count, 1);
    Net_Session.paused = 0;
    Net_Session.allowedFrame = GameTick;
    m[2]->lastHeard = NOW - DROP_SILENT_MS;  // 4 s is not yet silent
    EXPECT_EQ(Machines_FindSilent(NOW, &count, list), 1);
    m[2]->lastHeard = NOW - DROP_SILENT_MS - 1;
    EXPECT_EQ(Machines_FindSilent(NOW, &count, list), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], -1);
    EXPECT_EQ(m[2]->silent, 1);
}

TEST_F(DropVoteGame, NoticesGoToEveryPendingMachineAndToThisOneAndAreAnswered) {
    Start(0, 2);
    Machines_FindSilent(NOW, &Silent_List.count, Silent_List.machines);  // C
    Drop_Vote_Start();
    EXPECT_EQ(Drop_Vote.pending, 2);
    EXPECT_EQ(Drop_Vote.state[0], NOTICE_PENDING);
    EXPECT_EQ(Drop_Vote.state[1], NOTICE_PENDING);
    EXPECT_EQ(Drop_Vote.state[2], NOTICE_NONE) << "the silent one is not asked";
    Take();
    Drop_Vote_Send();
    std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].to, 0);
    EXPECT_EQ(sent[1].to, 1);
    for (const VoteSent& s : sent) EXPECT_EQ(s.type, NETMSG_DROP_NOTICE);
    EXPECT_EQ(Drop_Vote.state[0], NOTICE_ANSWERED);
    EXPECT_EQ(Drop_Vote_Complete(), 0);
    Deliver(NETMSG_DROP_NOTICE, 1, NO_MASK);
    EXPECT_EQ(Drop_Vote.state[1], NOTICE_ANSWERED);
    EXPECT_EQ(Drop_Vote_Complete(), 1);
    EXPECT_TRUE(Take().empty());

    // A notice from a machine not asked is returned; without the lost flag
    // none is looked at.
    Drop_Vote.state[1] = NOTICE_NONE;
    Deliver(NETMSG_DROP_NOTICE, 1, NO_MASK);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 1);
    Net_Session.lost = 0;
    Deliver(NETMSG_DROP_NOTICE, 1, NO_MASK);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DropVoteGame, ADroppedMachineLeavesEverySuspectMask) {
    Start(0, -1);
    for (NetMachine* x : m) x->suspectMask = Bit(1) | Bit(2);
    m[1]->Drop(GameTick, DROP_SILENT);
    for (NetMachine* x : m) EXPECT_EQ(x->suspectMask, Bit(2));
}

TEST_F(DropVoteGame, TheDropReportNamesTheMachinesUnderVoteInTheLobbysLayout) {
    Start(0, 2);
    Net_Session.lastBlockFirstTick = 5432;
    GameTick = DROP_REPORT_FROM_FRAME;
    Net_Session.allowedFrame = GameTick;
    Frame(2, DROP_REPORT_FROM_FRAME + 10);
    auto* longName = static_cast<PlayerTeam*>(GetGameInfoManager()->teams[2]);
    longName->name = "ABCDEFGHIJKLMNOPQRST";
    Drop_Vote_Hooks.playerAccount = [](i32 n) { return n == 2 ? 0xA1B2C3u : 0u; };
    Online_Hooks.isOnlineGame = [] { return true; };
    Online_Hooks.sendDropReport = [](const u8* r) {
        g_dropReports.emplace_back(r, r + DROP_REPORT_SIZE);
        return 1;
    };
    Step();  // proposes C and asks B
    const u32 bView[DROP_SLOTS] = {0, 0, DROP_REPORT_FROM_FRAME + 11};
    Deliver(NETMSG_FRAME_ANSWER, 1, Bit(2), bView);
    Step();  // concludes
    ASSERT_EQ(g_dropReports.size(), 1u);
    ByteWriter want;
    want.u8(1).u32(5432).fixed("ABCDEFGHIJKLMNO", 16).zeros(7 * 16).u32(0xA1B2C3).zeros(7 * 4);
    ASSERT_EQ(want.size(), static_cast<size_t>(DROP_REPORT_SIZE));
    EXPECT_EQ(g_dropReports[0], want.data());
}

}  // namespace
