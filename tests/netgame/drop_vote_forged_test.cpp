// Vote messages that must change nothing, through the receive side's
// dispatch: proposals, queries and answers from the silent machine, from a
// machine whose part it is not, about machines heard here or while this
// machine waits for nobody; orders from the wrong machine, about the wrong
// machines or frames, which are never taken, not even once this machine
// waits. An answer forged in the silent machine's name that names every
// machine leaves the vote to drop the silent one alone.
#include <vector>

#include "tests/netgame/drop_vote_fixture.h"

using namespace drop_vote_test;

namespace {

TEST_F(DropVoteGame, AVoteMessageCountsOnlyWhileWaitingFromItsSenderAboutSilentMachines) {
    const u32 frames[DROP_SLOTS] = {25, 25, 25};
    // A (0) is this machine; with C (2) silent A coordinates, with B (1)
    // silent C does.
    const struct {
        const char* why;
        i32 silent;
        u8 lost;
        i32 type;
        u8 sender;
        u8 mask;
    } cases[] = {
        {"an answer from the silent machine naming every machine", 2, 1, NETMSG_FRAME_ANSWER, 2,
         0x07},
        {"an answer while this machine waits for nobody", 2, 0, NETMSG_FRAME_ANSWER, 1, Bit(2)},
        {"an answer about a machine heard here", NOBODY, 1, NETMSG_FRAME_ANSWER, 1, Bit(2)},
        {"an answer to a machine that does not coordinate", 1, 1, NETMSG_FRAME_ANSWER, 2, Bit(1)},
        {"a proposal from the silent machine", 2, 1, NETMSG_DROP_PROPOSAL, 2, Bit(1)},
        {"a proposal of a machine heard here", NOBODY, 1, NETMSG_DROP_PROPOSAL, 1, Bit(2)},
        {"a proposal while this machine waits for nobody", 2, 0, NETMSG_DROP_PROPOSAL, 1, Bit(2)},
        {"a query from a machine that does not coordinate", 2, 1, NETMSG_FRAME_QUERY, 1, Bit(2)},
        {"a query from the silent machine", 2, 1, NETMSG_FRAME_QUERY, 2, Bit(1)},
        {"a query while this machine waits for nobody", 1, 0, NETMSG_FRAME_QUERY, 2, Bit(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Start(0, c.silent);
        Net_Session.lost = c.lost;
        Deliver(c.type, c.sender, c.mask, frames);
        EXPECT_TRUE(No_Votes());
        EXPECT_TRUE(Take().empty()) << "nothing is answered";
        for (const NetMachine* x : m) EXPECT_EQ(x->proposalSent, 0);
        GetGameInfoManager()->DeleteAll();
    }
}

// A query from the coordinator while this machine waits is answered: the
// table above changes nothing for the reasons it names, not for any other.
TEST_F(DropVoteGame, TheCoordinatorsQueryIsAnsweredWithTheSilentMachinesFrames) {
    Start(0, 1);
    Frame(1, 33);
    Deliver(NETMSG_FRAME_QUERY, 2, Bit(1));
    const std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 2);
    EXPECT_EQ(sent[0].type, NETMSG_FRAME_ANSWER);
    EXPECT_EQ(sent[0].mask, Bit(1));
    EXPECT_EQ(sent[0].frames[1], 33u);
    EXPECT_EQ(m[1]->dropVotes[2].state, DROP_ENTRY_PROPOSED);
}

// The fault this guards against: the silent machine's "answer" once put the
// machines that still play under vote, and each machine then dropped all
// the others and played on alone.
TEST_F(DropVoteGame, AForgedAnswerNamingEveryMachineLeavesTheSilentOneToBeDroppedAlone) {
    Start(0, 2);
    Frame(2, 40);
    Deliver(NETMSG_FRAME_ANSWER, 2, 0x07);
    ASSERT_EQ(Step(), 1);
    std::vector<VoteSent> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, NETMSG_FRAME_QUERY);
    EXPECT_EQ(sent[0].to, 1);
    EXPECT_FALSE(Machine_Under_Vote(1));
    const u32 bView[DROP_SLOTS] = {0, 0, 40};
    Deliver(NETMSG_FRAME_ANSWER, 1, Bit(2), bView);
    ASSERT_EQ(Step(), 1);
    EXPECT_FALSE(m[1]->closed);
    EXPECT_TRUE(m[2]->closed);
    EXPECT_EQ(m[2]->dropFrame, 40u);
}

TEST_F(DropVoteGame, AForgedOrderIsNeverTaken) {
    const u32 order[DROP_SLOTS] = {30, 30, 30};
    const u32 old[DROP_SLOTS] = {19, 19, 19};
    const u32 far[DROP_SLOTS] = {600, 600, 600};
    const struct {
        const char* why;
        i32 silent;
        u8 sender;
        u8 mask;
        const u32* frames;
        bool senderClosed = false;
        bool senderUnderVote = false;
        bool othersQuiet = false;
    } cases[] = {
        {"from a closed machine", 1, 2, Bit(1), order, true},
        {"from a machine under vote", 1, 2, Bit(1), order, false, true},
        {"at a frame already played", 1, 2, Bit(1), old},
        {"beyond any frame the machine can have", 1, 2, Bit(1), far},
        {"from no machine of the game", 1, 7, Bit(1), order},
        {"in this machine's name", 1, 0, Bit(1), order},
        {"from the silent machine", 1, 1, Bit(2), order},
        {"from a machine that does not coordinate", 2, 1, Bit(2), order},
        {"naming a machine heard here", NOBODY, 1, Bit(2), order},
        {"naming this machine while the others are heard", NOBODY, 1, Bit(0), order},
        {"naming this machine and more machines than it leaves", NOBODY, 1,
         static_cast<u8>(Bit(0) | Bit(2)), order, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Start(0, c.silent);
        if (c.senderClosed) m[c.sender]->closed = 1;
        if (c.senderUnderVote) m[c.sender]->dropVotes[0].state = DROP_ENTRY_PROPOSED;
        Deliver(NETMSG_DROP_ORDER, c.sender, c.mask, c.frames);
        if (c.othersQuiet) Platform_Clock_Advance(3000);
        Drop_Vote_Take_Kept_Orders();
        for (i32 k = 0; k < 3; ++k) {
            if (k == c.sender && c.senderClosed) continue;
            EXPECT_FALSE(k != 0 && m[k]->closed) << k;
            EXPECT_EQ(m[k]->dropped, 0);
            EXPECT_TRUE(Queued(k, CMD_MACHINE_DROPPED).empty());
        }
        EXPECT_EQ(Net_Lockstep.votedOut, 0);
        EXPECT_TRUE(Take().empty());
        GetGameInfoManager()->DeleteAll();
        NetLockstep_Reset();
    }
}

}  // namespace
