// The consistency vote and the machine drop over three human machines A, B
// and C, one of them local, in the two-team command world: suspect reports,
// the judge's tally and verdict, the leave of the machine named, and what a
// drop queues and shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/lockstep_install.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/machine_drop.h"
#include "netgame/vote/net_vote.h"
#include "tests/netgame/lockstep_texts.h"
#include "tests/netgame/machine_fixture.h"

using namespace machine_test;
using lockstep_test::Set_Lockstep_Texts;
using lockstep_test::Shown_Lines;

namespace {

constexpr const char* NAMES[] = {"Ann", "Bob", "Cid"};

class PlayerTeam : public StubTeam {
  public:
    PlayerTeam(i32 n, const char* name) : StubTeam(n, 0), name(name) {}
    const char* PlayerName() const override { return name; }
    const char* name;
};

struct Defeat {
    i32 team, delay, silent;
};
std::vector<std::string> g_errors;
std::vector<Defeat> g_defeats;
std::vector<i32> g_released;

class Vote : public cmd_test::CmdWorld {
  protected:
    void SetUp() override {
        CmdWorld::SetUp();
        ASSERT_EQ(Scheduler_Init(500), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 100000);
        g_errors.clear();
        g_defeats.clear();
        g_released.clear();
        Machine_Hooks = {};
        Install_Machines();
        Install_Net_Lockstep();
        Machine_Hooks.sendErrorReport = [](const char* t) { g_errors.push_back(t); };
        Lockstep_Hooks.defeatTeam = [](i32 t, i32 d, i32 s) { g_defeats.push_back({t, d, s}); };
        Lockstep_Hooks.releaseHeroItems = [](i32 t) { g_released.push_back(t); };
        Net_Session.sendToMachine = [](u8* m, i32 machine) {
            if (Net_Message_Type(m) == NETMSG_LEAVE) Net_Leave_Answered(machine);
            return 1;
        };
        Set_Lockstep_Texts();
        ResetMessageLines();
        GameLoopState = LOOP_NEW_GAME;
    }
    void TearDown() override {
        Net_Session = {};
        NetReset();
        GameTick = 0;
        GameLoopState = LOOP_NEW_GAME;
        Lockstep_Hooks = {};
        Machine_Hooks = {};
        ResetMessageLines();
        ErrorMsgCount = 0;
        Scheduler_Shutdown();
        CmdWorld::TearDown();
    }

    // Machines A, B, C as seen on the machine of number local: the others
    // are live; the frame counter at 20.
    void Make_Game(i32 local) {
        NetReset();
        GameInfoManager* g = GetGameInfoManager();
        g->teamCount = g->machineCount = 0;
        for (i32 i = 0; i < 3; ++i) {
            g->AddTeam(new PlayerTeam(i, NAMES[i]));
            MakeTeamInfo slot{};
            slot.teamNumber = i;
            slot.local = i == local;
            m[i] = new NetMachine(slot);
            m[i]->closed = i == local;
        }
        g->localTeam = g->teams[local];
        g->remoteMachineCount = 2;
        GameTick = 20;
    }
    // A network command of machine k due at tick, put straight into k's
    // queue as its block would.
    void Queue_From(i32 k, i32 code, i32 mask, i32 weight, i32 tick) {
        Cmd c = {};
        c.code = code;
        c.team = static_cast<u8>(k);
        c.unit = k;
        c.param2 = mask;
        c.param3 = weight;
        c.executeTick = tick;
        u8 list[CMD_LIST_ROOM] = {};
        Cmd2CmdList(&c, list, 1);
        m[k]->Enqueue(list);
    }
    // Runs n ticks: the machines' lists, then the scheduler.
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            Machines_ProcessCommands();
            ProcessAllTasks();
        }
    }
    // The network commands of a code waiting in machine k's queue.
    std::vector<Cmd> Queued(i32 k, i32 code) {
        std::vector<Cmd> out;
        MachineCmdQueue* q = m[k]->Queue();
        for (i32 i = q->readIndex; i != q->writeIndex; i = (i + 1) % MACHINE_QUEUE_ENTRIES) {
            Cmd cmds[CMD_UNPACK_ROOM] = {};
            i32 n = 0;
            if (CmdList_Code(q->entries[i]) != code) continue;
            if (CmdList2Cmd(cmds, q->entries[i], CMD_LIST_ROOM, &n) && n == 1)
                out.push_back(cmds[0]);
        }
        return out;
    }

    NetMachine* m[3] = {};
};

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
