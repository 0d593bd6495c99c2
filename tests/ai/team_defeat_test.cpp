// Defeat in a small skirmish whose units die the way the game kills them: a
// team that has had a structure falls with its last producer, one that
// never had one with its last unit; the computer's fall wins the game for
// the local player 90 ticks later, the local player's own fall loses it at
// once; a team out of play dies unheeded; and a game saved while the
// victory waits still ends in it.
#include "ai/team/team_outcome.h"
#include "core/save/save_load_manager.h"
#include "core/shell/frame_loop.h"
#include "tests/ai/outcome_fixture.h"

using namespace outcome_test;

namespace {

i32 g_panel = -1;

class TeamDefeat : public OutcomeWorld {
  protected:
    void SetUp() override {
        OutcomeWorld::SetUp();
        g_panel = -1;
        Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
            g_panel = id;
            return 0;
        };
    }
    // The local human team 0 and the computer team 1.
    void Skirmish() { Teams(GAME_SKIRMISH, {Slot(0, 0, 1), Slot(1, 1, 0)}); }
};

TEST_F(TeamDefeat, ATeamFallsWithItsLastProducerOrItsLastUnit) {
    struct Case {
        const char* name;
        std::vector<i32> kinds;  // team 1's units, the first killed
        bool defeated;
    };
    const Case cases[] = {
        {"a fighter dies, a worker is left", {CENTRE, FIGHTER, WORKER}, false},
        {"the worker dies, a fighter is left", {CENTRE, WORKER, FIGHTER}, true},
        {"the centre dies, the worker is left", {CENTRE, CENTRE, WORKER}, false},
        {"the worker dies, an M.C.C. is left", {CENTRE, WORKER, MCC}, false},
        {"the worker dies, a hero is left", {CENTRE, WORKER, HERO}, false},
        {"no structure: the worker dies, a fighter is left", {WORKER, FIGHTER}, false},
        {"no structure: the last unit dies", {FIGHTER}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skirmish();
        Make(FIGHTER, 0);
        std::vector<Unit*> units;
        for (i32 id : c.kinds) units.push_back(Make(id, 1));
        TeamRecord* computer = Team_At(1);
        EXPECT_EQ(computer->hasHadStructure, c.kinds.front() == CENTRE ? 1 : 0);
        // The first centre is only there to have been a structure.
        Kill(units[c.kinds.front() == CENTRE && c.kinds.size() > 2 ? 1 : 0]);
        EXPECT_EQ(computer->finished, c.defeated ? 1 : 0);
        EXPECT_EQ(Team_At(0)->won, c.defeated ? 1 : 0);
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
        TearDown();
        SetUp();
    }
}

TEST_F(TeamDefeat, TheComputersFallWinsTheGameNinetyTicksLater) {
    Skirmish();
    Make(FIGHTER, 0);
    Make(CENTRE, 1);
    Unit* worker = Make(WORKER, 1);
    Make(FIGHTER, 1);
    Kill(worker);
    ASSERT_EQ(Team_At(1)->finished, 1);
    ASSERT_EQ(Team_At(0)->won, 1);
    Run_Ticks(89);
    Step_Game_Screens();
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    EXPECT_EQ(g_panel, -1);
    Run_Ticks(1);
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
    Step_Game_Screens();
    EXPECT_EQ(GameResult, 1);
    EXPECT_EQ(g_panel, PANEL_GAME_OVER);
}

TEST_F(TeamDefeat, TheLocalPlayersFallLosesTheGameAtOnce) {
    Skirmish();
    Unit* last = Make(FIGHTER, 0);
    Make(FIGHTER, 1);
    GameResult = 5;
    Kill(last);
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
    EXPECT_EQ(Team_At(0)->finished, 1);
    // The computer has won, but victory is not the local player's.
    EXPECT_EQ(Team_At(1)->won, 1);
    Step_Game_Screens();
    EXPECT_EQ(GameResult, 0);
    EXPECT_EQ(g_panel, PANEL_GAME_OVER);
    Run_Ticks(100);
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
}

TEST_F(TeamDefeat, TheUnitsOfATeamOutOfPlayDieUnheeded) {
    Skirmish();
    Make(FIGHTER, 0);
    Make(CENTRE, 1);
    Unit* worker = Make(WORKER, 1);
    Unit* fighter = Make(FIGHTER, 1);
    TeamRecord* computer = Team_At(1);
    computer->outOfPlay = 1;
    Kill(worker);
    Kill(fighter);
    // They still leave the team's groups.
    EXPECT_EQ(computer->count, 1);
    EXPECT_EQ(computer->finished, 0);
    EXPECT_EQ(Team_At(0)->won, 0);
    Run_Ticks(100);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
}

TEST_F(TeamDefeat, AGameSavedWhileTheVictoryWaitsStillEndsInIt) {
    ASSERT_EQ(ScheduleGameOver(90), 1);
    Run_Ticks(30);
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save(dir.file("WAIT").c_str()), 1);
        ASSERT_EQ(s.BeginBlock(4000), 1);
        ASSERT_EQ(SLTaskList(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
        s.Close();
    }
    ResetMajorScheduler();
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load(dir.file("WAIT").c_str()), 1);
        ASSERT_EQ(s.GotoBlock(4000), 1);
        ASSERT_EQ(SLTaskList(&s), 1);
    }
    const i32 tasks = MajorScheduler->taskCount;
    Run_Ticks(59);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Run_Ticks(1);
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
    // The job has left the ring.
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 1);
}

}  // namespace
