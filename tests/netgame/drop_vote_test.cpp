// The drop vote between machines A, B and C (C silent) through the receive
// side's dispatch, message by message: the proposal, the frame query and
// answer, the order and its acknowledgement, from the coordinator's side
// and from the other voter's; the silent search's drops without a vote; the
// drop notices; orders that must change nothing; the drop report.
#include "netgame/vote/drop_vote.h"

#include <cstring>
#include <vector>

#include "core/defs/le_bytes.h"
#include "netgame/end/online_calls.h"
#include "netgame/receive/net_dispatch.h"
#include "platform/clock.h"
#include "tests/netgame/vote_fixture.h"
#include "tools/formats/net_message_writer.h"

using namespace vote_test;

namespace {

constexpr u32 NOW = 200000;
constexpr u32 STAMP = 0x1234ABCD;
constexpr u8 NO_MASK = 0;

struct VoteSent {
    i32 to;
    i32 type;
    u8 mask;
    u32 frames[DROP_SLOTS];
};
std::vector<VoteSent> g_voteSent;
std::vector<std::vector<u8>> g_dropReports;
i32 g_wonTeam = -1;

u8 Bit(i32 n) {
    return static_cast<u8>(1u << n);
}

class DropVoteGame : public Vote {
  protected:
    void SetUp() override {
        Vote::SetUp();
        g_voteSent.clear();
        g_dropReports.clear();
        g_wonTeam = -1;
        Platform_Clock_Drive(NOW);
        Install_Drop_Vote();
        Drop_Vote_Hooks = {};
        Drop_Vote_Hooks.teamWon = [](i32 n) { return n == g_wonTeam ? 1 : 0; };
        Drop_Vote = {};
        Silent_List_Clear();
        Online_Hooks = {};
    }
    void TearDown() override {
        Net_Dispatch_Hooks.dropVote = nullptr;
        Drop_Vote_Hooks = {};
        Online_Hooks = {};
        Platform_Clock_Release();
        Vote::TearDown();
    }

    // The three machines on the machine local, every one heard from now but
    // the silent one, 5 s ago; the clock held at the frame counter.
    void Start(i32 local, i32 silent) {
        Make_Game(local);
        Net_Session.gameStamp = STAMP;
        Net_Session.lost = 1;
        Net_Session.allowedFrame = GameTick;
        Net_Session.sendToMachine = [](u8* m, i32 to) {
            const u8* p = m + NET_HEADER_SIZE;
            VoteSent s{to, Net_Message_Type(m), p[0], {}};
            if (Net_Message_Length(m) >= NET_HEADER_SIZE + NETPAY_DROP_FRAMES)
                for (i32 k = 0; k < DROP_SLOTS; ++k) s.frames[k] = Peek_U32(p + 1 + 4 * k);
            g_voteSent.push_back(s);
            return 1;
        };
        for (NetMachine* x : m) x->lastHeard = NOW;
        if (silent >= 0) m[silent]->lastHeard = NOW - 5000;
    }
    // The machine's own frame counter as this machine sees it.
    void Frame(i32 k, u32 f) { m[k]->frameCount = m[k]->frameCopy = f; }

    static void Deliver(i32 type, u8 sender, u8 mask, const u32* frames = nullptr) {
        ByteWriter w;
        if (type == NETMSG_FRAME_ANSWER || type == NETMSG_DROP_ORDER || type == NETMSG_DROP_ACK) {
            const u32 none[DROP_SLOTS] = {};
            Write_Drop_Frames_Payload(w, mask, frames ? frames : none);
        } else if (type == NETMSG_DROP_NOTICE) {
            const u8 nine[9] = {};
            Write_Nine_Bytes_Payload(w, nine);
        } else {
            Write_Byte_Payload(w, mask);
        }
        const std::vector<u8> message = Net_Message(Net_Header_For(type, STAMP, sender), w);
        Net_Dispatch_Message(message.data(), static_cast<i32>(message.size()), NET_PATH_DATAGRAM,
                             0);
    }
    static i32 Step() {
        Machines_FindSilent(timeGetTime(), &Silent_List.count, Silent_List.machines);
        return Drop_Vote_Step();
    }
    static std::vector<VoteSent> Take() {
        std::vector<VoteSent> out;
        out.swap(g_voteSent);
        return out;
    }
};

TEST_F(DropVoteGame, TheCoordinatorAsksCollectsAndDropsAtTheLargestFrameOnceConfirmed) {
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

    ASSERT_EQ(Step(), 1);  // every voter reported: A orders the drop at 42
    EXPECT_FALSE(m[2]->closed) << "not before B confirms";
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, 1);
    EXPECT_EQ(sent[0].type, NETMSG_DROP_ORDER);
    EXPECT_EQ(sent[0].mask, Bit(2));
    EXPECT_EQ(sent[0].frames[2], 42u);

    Deliver(NETMSG_DROP_ACK, 1, Bit(2));
    EXPECT_TRUE(m[2]->closed);
    EXPECT_EQ(m[2]->dropped, 1);
    EXPECT_EQ(m[2]->dropFrame, 42u);
    EXPECT_EQ(Queued(2, CMD_MACHINE_DROPPED).at(0).executeTick, 43);
    EXPECT_EQ(Step(), 0);  // nothing left to vote on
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

TEST_F(DropVoteGame, AForgedOrderChangesNothing) {
    const u32 order[DROP_SLOTS] = {0, 0, 30};
    const u32 old[DROP_SLOTS] = {0, 0, 19};
    const struct {
        const char* why;
        u8 lost;
        u8 sender;
        bool senderClosed;
        bool senderUnderVote;
        const u32* frames;
    } cases[] = {
        {"no machine is waited for", 0, 1, false, false, order},
        {"from a closed machine", 1, 1, true, false, order},
        {"from a machine under vote", 1, 1, false, true, order},
        {"at a frame already played", 1, 1, false, false, old},
        {"from no machine of the game", 1, 7, false, false, order},
        {"in this machine's name", 1, 0, false, false, order},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Start(0, -1);
        Net_Session.lost = c.lost;
        if (c.senderClosed) m[1]->closed = 1;
        if (c.senderUnderVote) m[1]->dropVotes[0].state = DROP_ENTRY_PROPOSED;
        Deliver(NETMSG_DROP_ORDER, c.sender, Bit(2), c.frames);
        EXPECT_FALSE(m[2]->closed);
        EXPECT_EQ(m[2]->dropped, 0);
        EXPECT_TRUE(Queued(2, CMD_MACHINE_DROPPED).empty());
        EXPECT_TRUE(Take().empty());
        GetGameInfoManager()->DeleteAll();
    }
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

TEST_F(DropVoteGame, NoMachineIsSilentWhileTheClockMayRun) {
    Start(0, 2);
    Net_Session.allowedFrame = GameTick + 1;
    i32 count = -1, list[DROP_SLOTS];
    EXPECT_EQ(Machines_FindSilent(NOW, &count, list), 1);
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
    Frame(2, 40);
    auto* longName = static_cast<PlayerTeam*>(GetGameInfoManager()->teams[2]);
    longName->name = "ABCDEFGHIJKLMNOPQRST";
    Drop_Vote_Hooks.playerAccount = [](i32 n) { return n == 2 ? 0xA1B2C3u : 0u; };
    Online_Hooks.isOnlineGame = [] { return true; };
    Online_Hooks.sendDropReport = [](const u8* r) {
        g_dropReports.emplace_back(r, r + DROP_REPORT_SIZE);
        return 1;
    };
    Step();  // proposes C and asks B
    const u32 bView[DROP_SLOTS] = {0, 0, 41};
    Deliver(NETMSG_FRAME_ANSWER, 1, Bit(2), bView);
    Step();  // concludes
    ASSERT_EQ(g_dropReports.size(), 1u);
    ByteWriter want;
    want.u8(1).u32(5432).fixed("ABCDEFGHIJKLMNO", 16).zeros(7 * 16).u32(0xA1B2C3).zeros(7 * 4);
    ASSERT_EQ(want.size(), static_cast<size_t>(DROP_REPORT_SIZE));
    EXPECT_EQ(g_dropReports[0], want.data());
}

}  // namespace
