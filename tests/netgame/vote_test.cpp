// The consistency vote and the machine drop over three human machines A, B
// and C, one of them local, in the two-team command world: suspect reports,
// the judge's tally and verdict, the leave of the machine named, and what a
// drop queues and shows.
#include "tests/netgame/vote_fixture.h"

using namespace vote_test;

namespace {

TEST_F(Vote, OneReportAgainstTheMajorityMakesTheJudgeNameTheReporter) {
    Make_Game(0);  // A judges
    Queue_From(1, CMD_SUSPECT_REPORT, Machine_Bit(0), 0, 21);
    Run_Ticks(1);
    EXPECT_EQ(m[1]->suspectMask, Machine_Bit(0));
    Run_Ticks(2);
    const std::vector<Cmd> verdicts = Queued(0, CMD_CHEATER_VERDICT);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].param2, Machine_Bit(1));
    EXPECT_EQ(verdicts[0].unit, 0);
    EXPECT_EQ(g_errors, std::vector<std::string>{"Detect Cheater : Bob "});
    EXPECT_EQ(g_errorCodes, std::vector<i32>{625242});
    Run_Ticks(1);
    EXPECT_EQ(m[1]->suspectMask, 0);
    EXPECT_EQ(Net_Lockstep.cheaterLeave, 0);
}

TEST_F(Vote, AReportSpeaksOnlyForItsIssuer) {
    Make_Game(0);
    Queue_From(1, CMD_SUSPECT_REPORT, Machine_Bit(0), 0, 21);
    // C's list claims to carry B's report: B's mask stays C's business.
    Cmd forged = {};
    forged.code = CMD_SUSPECT_REPORT;
    forged.team = 2;
    forged.unit = 1;
    forged.param2 = Machine_Bit(2);
    forged.executeTick = 21;
    u8 list[CMD_LIST_ROOM] = {};
    Cmd2CmdList(&forged, list, 1);
    m[2]->Enqueue(list);
    Run_Ticks(1);
    EXPECT_EQ(m[1]->suspectMask, Machine_Bit(0));
    EXPECT_EQ(m[2]->suspectMask, 0);
}

TEST_F(Vote, TheMachineNamedLeavesWithStateNineAndAForgedVerdictIsIgnored) {
    Make_Game(1);  // B's view: A judges
    InformCheater(0, 6001);
    EXPECT_EQ(g_errors, std::vector<std::string>{"InformCheater 0X1, action = 6001"});
    EXPECT_EQ(g_errorCodes, std::vector<i32>{353424});
    ASSERT_EQ(Queued(1, CMD_SUSPECT_REPORT).size(), 1u);
    Run_Ticks(3);
    EXPECT_TRUE(Queued(1, CMD_CHEATER_VERDICT).empty());  // B is not the judge
    // C is not the judge: its verdict changes nothing.
    Queue_From(2, CMD_CHEATER_VERDICT, Machine_Bit(1), 0, GameTick + 1);
    Run_Ticks(1);
    EXPECT_EQ(Net_Lockstep.cheaterLeave, 0);
    EXPECT_EQ(m[1]->suspectMask, Machine_Bit(0));
    Queue_From(0, CMD_CHEATER_VERDICT, Machine_Bit(1), 0, GameTick + 1);
    Run_Ticks(1);
    EXPECT_EQ(Net_Lockstep.cheaterLeave, 1);
    EXPECT_EQ(g_errors.back(), "I'm a cheater");
    EXPECT_EQ(g_errorCodes.back(), 3624141);
    Net_Game_Frame_Update();
    EXPECT_TRUE(m[0]->closed && m[2]->closed);
    for (i32 i = 0; i < 40 && GameLoopState == LOOP_NEW_GAME; ++i) Run_Ticks(1);
    EXPECT_EQ(GameLoopState, OUTER_STATE_CHEATER);
}

TEST_F(Vote, ATieGoesToTheLighterReportsThenToTheFirstMaskMet) {
    const struct {
        i32 weights[3];
        u8 verdict;
    } cases[] = {
        // A says {B}, B says {A}, C says {A, B}: one vote each.
        {{5, 0, 3}, static_cast<u8>(Machine_Bit(0) | Machine_Bit(2))},
        {{0, 0, 0}, static_cast<u8>(Machine_Bit(1) | Machine_Bit(2))},
        {{2, 2, 1}, static_cast<u8>(Machine_Bit(0) | Machine_Bit(1))},
    };
    for (const auto& c : cases) {
        Make_Game(0);
        const i32 masks[] = {Machine_Bit(1), Machine_Bit(0), Machine_Bit(0) | Machine_Bit(1)};
        for (i32 k = 0; k < 3; ++k) Queue_From(k, CMD_SUSPECT_REPORT, masks[k], c.weights[k], 21);
        Run_Ticks(3);
        const std::vector<Cmd> verdicts = Queued(0, CMD_CHEATER_VERDICT);
        ASSERT_EQ(verdicts.size(), 3u) << "one judgement per report";
        EXPECT_EQ(verdicts[0].param2, c.verdict) << c.weights[0] << c.weights[1] << c.weights[2];
        GetGameInfoManager()->DeleteAll();
    }
}

TEST_F(Vote, AListNamingAUnitMissingHereRunsNothingAndReportsItsSenderOnce) {
    Make_Game(0);
    OrderedUnit* present = Add_Unit(1, 100, 100);
    const u16 missing = static_cast<u16>(Index_Of(present) + 7);
    std::string list = List(1, 6001, {static_cast<u16>(Index_Of(present)), missing}, 21).str();
    list.resize(CMD_LIST_ROOM, '\0');
    m[1]->Enqueue(reinterpret_cast<const u8*>(list.data()));
    Run_Ticks(1);
    EXPECT_TRUE(present->orders.empty());
    const std::vector<Cmd> reports = Queued(0, CMD_SUSPECT_REPORT);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].param2, Machine_Bit(1));
    EXPECT_EQ(m[0]->suspectMask, Machine_Bit(1));
    EXPECT_EQ(g_errors, std::vector<std::string>{"InformCheater 0X2, action = 6001"});
}

TEST_F(Vote, ADropClosesTheMachineAndGivesBackItsItemsTheFrameAfter) {
    const struct {
        u32 frame;
        i32 reason;
        i32 itemsTick;
        const char* line;  // null: none
        bool defeated;
    } cases[] = {
        {10, DROP_LEFT, 13, "[Bob]: left the game", true},
        {20, DROP_SILENT, 21, nullptr, false},
        {15, DROP_BY_VOTE, 16, "[Bob]: was voted out", true},
        {14, DROP_DEFEATED, 15, "[Bob]: was defeated", false},
    };
    for (const auto& c : cases) {
        Make_Game(0);
        ResetMessageLines();
        g_defeats.clear();
        g_released.clear();
        GameTick = 5;
        Net_Session.netDelay = 12;
        Queue_From(1, 6001, 0, 0, static_cast<i32>(c.frame) + 1);  // due after the drop
        m[1]->Drop(c.frame, c.reason);
        EXPECT_TRUE(m[1]->closed);
        EXPECT_EQ(GetGameInfoManager()->remoteMachineCount, 1);
        const std::vector<Cmd> items = Queued(1, CMD_MACHINE_DROPPED);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].executeTick, c.itemsTick);
        EXPECT_EQ(items[0].team, 1);
        EXPECT_EQ(Shown_Lines(),
                  c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        // The team is defeated on the frame after the drop on every
        // machine, not when the drop is heard of.
        EXPECT_TRUE(g_defeats.empty());
        // Dropped again: nothing more.
        m[1]->Drop(c.frame, c.reason);
        EXPECT_EQ(Queued(1, CMD_MACHINE_DROPPED).size(), 1u);
        Run_Ticks(static_cast<i32>(c.itemsTick) - 6);
        EXPECT_TRUE(g_defeats.empty());
        Run_Ticks(1);
        EXPECT_EQ(g_released, std::vector<i32>{1});
        if (c.defeated) {
            ASSERT_EQ(g_defeats.size(), 1u);
            EXPECT_EQ(g_defeats[0].team, 1);
            EXPECT_EQ(g_defeats[0].delay, 1);
        } else {
            EXPECT_TRUE(g_defeats.empty());
        }
        GetGameInfoManager()->DeleteAll();
    }
}

TEST_F(Vote, DroppingAllRemoteMachinesClosesEachAtTheLocalFrameSilently) {
    Make_Game(0);
    m[0]->SetFrame(30, 0);
    Machines_DropAllRemote();
    for (i32 k : {1, 2}) {
        EXPECT_TRUE(m[k]->closed);
        EXPECT_EQ(m[k]->dropFrame, 30u);
    }
    EXPECT_TRUE(Shown_Lines().empty());
    EXPECT_TRUE(g_defeats.empty());
}

}  // namespace
