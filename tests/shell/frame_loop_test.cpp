// The frame loop on the driven clock: burst sizes, the budget that lets a
// burst end early, what runs under an open screen in single-player and
// network games, the states that end the loop, and the game-over request.
#include "core/shell/frame_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/frame_timer.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/engine_clock.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "tests/shell/shell_support.h"

namespace {

std::vector<u32> passesAtDraw;  // the scheduler's pass number at each drawing
i32 drawsBeforeEnd = 0;
u32 logicMs = 0;
i32 netSteps = 0, commandSteps = 0, panelSteps = 0, endedPanels = 0;

i32 Slow_Job(Task*) {
    Platform_Clock_Advance(logicMs);
    return 1;
}

struct StandinPanel : Panel {
    void Step() override { ++panelSteps; }
};
StandinPanel panel;

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        shelltest::Start_Heap();
        static bool scheduler = false;
        if (!scheduler) scheduler = Scheduler_Init(256);
        ResetMajorScheduler();
        CreateGameInfoManager();
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        Shell_Hooks = {};
        Network_Hooks = {};
        Platform_Clear_Messages();
        passesAtDraw.clear();
        drawsBeforeEnd = 1000;
        logicMs = 0;
        netSteps = commandSteps = panelSteps = endedPanels = 0;
        _mainPanel = _subPanel = nullptr;
        NextPanelId = NO_PANEL;
        panel.state = 0;
        GameLoopState = LOOP_NEW_GAME;
        GameTick = 0;
        SchedulerLastTick = 0xFFFFFFFFu;
        TicksSinceDraw = 0;
        Set_Frame_Rate(30);
        Platform_Clock_Drive(10000);
        Reset_Local_Frame_Timer();
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
        AddTask(Slow_Job, nullptr, nullptr, 0);
        Shell_Hooks.RepaintFrame = [](i32) {
            passesAtDraw.push_back(MajorScheduler->uniq);
            TicksSinceDraw = 0;
            return 1;
        };
        // The player's commands end the battle after some drawings.
        Shell_Hooks.RunUserCommands = [](i32) {
            if (static_cast<i32>(passesAtDraw.size()) >= drawsBeforeEnd)
                GameLoopState = LOOP_BATTLE_OVER;
            Platform_Clock_Advance(1);
            return 0;
        };
        Shell_Hooks.PanelManagerEndPanel = [](i32) {
            _mainPanel = nullptr;
            ++endedPanels;
            return 1;
        };
        Network_Hooks.netFrameUpdate = [] {
            ++netSteps;
            ++GameTick;
        };
        Network_Hooks.machinesProcessCommands = [] { ++commandSteps; };
    }
    void TearDown() override {
        Platform_Clock_Release();
        DeleteGameInfoManager();
        Shell_Hooks = {};
        Network_Hooks = {};
        _mainPanel = nullptr;
    }
};

TEST_F(FrameLoop, BurstsOfAtMostFourEndingAfterAnOddTickWithinBudget) {
    logicMs = 300;  // slow logic: the second's budget runs out in the second burst
    drawsBeforeEnd = 3;
    const u32 first = MajorScheduler->uniq;
    Platform_Clock_Advance(33);
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    ASSERT_EQ(passesAtDraw.size(), 3u);
    // Tick 1 is odd and cheap: a burst of one. Then the budget is spent:
    // four ticks. A new second: ticks 6 and 7.
    EXPECT_EQ(passesAtDraw[0] - first, 1u);
    EXPECT_EQ(passesAtDraw[1] - first, 5u);
    EXPECT_EQ(passesAtDraw[2] - first, 7u);
    EXPECT_EQ(GameTick, 7u);
    EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
}

TEST_F(FrameLoop, NoDrawingWithoutANewTick) {
    drawsBeforeEnd = 0;
    Shell_Hooks.RunUserCommands = [](i32) {
        static int calls = 0;
        if (++calls == 20) {
            calls = 0;
            GameLoopState = LOOP_BATTLE_OVER;
        }
        return 0;
    };
    // The clock stands still: the pass of tick 0 is drawn once, then nothing.
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    EXPECT_EQ(passesAtDraw.size(), 1u);
    EXPECT_EQ(GameTick, 0u);
}

TEST_F(FrameLoop, AnOpenScreenFreezesASinglePlayerGameOnly) {
    _mainPanel = &panel;
    const u32 first = MajorScheduler->uniq;
    for (int i = 0; i < 5; ++i) {
        Platform_Clock_Advance(40);
        Step_Game_Screens();
    }
    drawsBeforeEnd = 0;
    Shell_Hooks.RunUserCommands = [](i32) {
        static int calls = 0;
        Platform_Clock_Advance(40);
        if (++calls == 10) {
            calls = 0;
            GameLoopState = LOOP_BATTLE_OVER;
        }
        return 0;
    };
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    EXPECT_GT(panelSteps, 10);
    EXPECT_EQ(GameTick, 0u);
    EXPECT_EQ(MajorScheduler->uniq, first);
    EXPECT_EQ(commandSteps, 0);

    // A network game runs on under the screen.
    GetGameInfoManager()->gameType = GAME_NETWORK;
    GameLoopState = LOOP_NEW_GAME;
    panelSteps = 0;
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    EXPECT_GT(panelSteps, 0);
    EXPECT_GT(netSteps, 0);
    EXPECT_EQ(commandSteps, netSteps);
    EXPECT_GT(MajorScheduler->uniq, first);
}

TEST_F(FrameLoop, StatesOneToFourAndCloseEndTheLoopAtOnce) {
    static i32 wanted;
    Shell_Hooks.RunUserCommands = [](i32) {
        GameLoopState = wanted;
        return 0;
    };
    const u32 first = MajorScheduler->uniq;
    for (i32 state : {1, 2, 3, 4}) {
        wanted = state;
        Platform_Clock_Advance(100);
        Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
        EXPECT_EQ(GameLoopState, state);
        EXPECT_EQ(MajorScheduler->uniq, first);
    }
    wanted = LOOP_NEW_GAME;
    PostMessageA(nullptr, WM_CLOSE, 0, 0);
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    EXPECT_EQ(GameLoopState, LOOP_QUIT);
}

TEST_F(FrameLoop, EndingsWaitForAnOpenScreenThenRequestTheGameOverScreen) {
    const struct {
        i32 state;
        i32 result;
    } cases[] = {{6, 1}, {7, 0}, {8, 2}, {9, -2}, {10, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        _mainPanel = &panel;
        panel.state = 0;
        NextPanelId = NO_PANEL;
        GameResult = 99;
        GameLoopState = c.state;
        Step_Game_Screens();
        EXPECT_EQ(NextPanelId, NO_PANEL);
        EXPECT_EQ(GameResult, 99);
        panel.state = PANEL_FINISHED;
        Step_Game_Screens();  // the screen closes
        EXPECT_EQ(_mainPanel, nullptr);
        Shell_Hooks.PanelManagerStartPanel = [](i32 id) { return id == PANEL_GAME_OVER ? 0 : 1; };
        // A stale argument is not handed on: the game-over screen has no caller.
        NextPanelArgument = 55;
        Step_Game_Screens();
        EXPECT_EQ(GameResult, c.result);
        EXPECT_EQ(NextPanelArgument, 0);
        Shell_Hooks.PanelManagerStartPanel = nullptr;
    }
    // An online game whose lost-peer wait ended: a victory counts -1.
    LostPeerWaitEnded = 1;
    GameLoopState = LOOP_VICTORY;
    Step_Game_Screens();
    EXPECT_EQ(GameResult, -1);
    LostPeerWaitEnded = 0;
}

}  // namespace
