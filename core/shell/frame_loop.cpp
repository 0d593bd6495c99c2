#include "core/shell/frame_loop.h"

#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/frame_timer.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "platform/clock.h"
#include "platform/message.h"

namespace {

// What the current second has cost.
struct SecondCounters {
    u32 start = 0;
    u32 drawMs = 0;
    u32 draws = 0;
    u32 ticks = 0;
    u32 logicMs = 0;
};

// Up to n ticks; the number of scheduler passes run.
u32 Run_Burst(i32 n, SecondCounters& second) {
    u32 ran = 0;
    for (i32 t = 0; t < n; ++t) {
        // A single-player game stands still under an open screen, and
        // between the screens of a chain: from a request to the screen it
        // opens.
        const bool simulate = (!Panel_Open() && NextPanelId == NO_PANEL) || Is_Network_Game();
        if (simulate) {
            NetFrameUpdate();
            if (Network_Hooks.machinesProcessCommands) Network_Hooks.machinesProcessCommands();
        }
        Step_Game_Screens();
        if (GameTick == SchedulerLastTick) break;
        if (!simulate) continue;
        const u32 start = timeGetTime();
        ProcessAllTasks();
        second.logicMs += timeGetTime() - start;
        SchedulerLastTick = GameTick;
        Run_Hook(Shell_Hooks.Battle_Tick_Done);
        ++TicksSinceDraw;
        ++ran;
        if ((GameTick & 1) && second.drawMs + second.logicMs < BURST_BUDGET_MS) break;
    }
    return ran;
}

// The game-over screen opens once nothing else is open or requested.
void Check_Game_Over() {
    if (!Game_Over_Result(GameLoopState, &GameResult)) return;
    Run_Hook(Shell_Hooks.Game_Over_Request);
    NextPanelId = PANEL_GAME_OVER;
    NextPanelArgument = 0;
}

}  // namespace

i32 Game_Over_Result(i32 state, i32* result) {
    switch (state) {
        case LOOP_VICTORY:
            *result = LostPeerWaitEnded ? -1 : 1;
            return 1;
        case LOOP_DEFEAT:
            *result = 0;
            return 1;
        case LOOP_NO_ENEMY:
            *result = 2;
            return 1;
        case LOOP_ENDING_9:
            *result = -2;
            return 1;
        case LOOP_OBSERVER:
            *result = 4;
            return 1;
        default:
            return 0;
    }
}

void Step_Game_Screens() {
    if (!Panel_Open() && NextPanelId == NO_PANEL) Check_Game_Over();
    if (LostPeerWaitRequested && !Panel_Open() && NextPanelId == NO_PANEL) {
        NextPanelId = PANEL_LOST_PEER;
        LostPeerWaitRequested = 0;
    }
    if (DuelRequestArrived && !Panel_Open() && NextPanelId == NO_PANEL) {
        Run_Hook(Shell_Hooks.OnHeroDuelRequest);
        DuelRequestArrived = 0;
    }
    if (NextPanelId != NO_PANEL) {
        if (Panel_Open()) System_Error(3893315);
        const i32 id = NextPanelId;
        NextPanelId = NO_PANEL;
        if (!Run_Hook(Shell_Hooks.PanelManagerStartPanel, id)) return;
    }
    if (!Panel_Open()) return;
    EnterCriticalSection(&Screen_Lock);
    Panel* panel = _subPanel ? _subPanel : _mainPanel;
    panel->Step();
    const bool finished = _mainPanel && _mainPanel->state == PANEL_FINISHED;
    if (finished) _mainPanel->Invalidate();
    LeaveCriticalSection(&Screen_Lock);
    // The end hook runs the screen's exit function, once, outside the set-up
    // lock: an exit function may take the net-state lock (the pause, leaving
    // the game), which the receive threads take before the set-up lock.
    if (finished) Run_Hook(Shell_Hooks.PanelManagerEndPanel);
}

void Run_Frame_Loop(i32 ticksPerBurst) {
    SecondCounters second;
    second.start = timeGetTime();
    for (;;) {
        MSG msg;
        bool idle = false;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || msg.message == WM_CLOSE) {
                if (msg.message == WM_QUIT) Quit_Message_WParam = msg.wParam;
                GameLoopState = LOOP_QUIT;
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            Run_Hook(Shell_Hooks.RunUserCommands);
            if (GameLoopState >= LOOP_LOAD_REMEMBERED && GameLoopState <= LOOP_QUICK_LOAD) return;
            if (SchedulerFreeze) {
                Wait_For_Message(IDLE_PASS_MS);
                continue;
            }
            const u32 ran = Run_Burst(ticksPerBurst, second);
            second.ticks += ran;
            // An empty scroll hook means the view did not move.
            if (Shell_Hooks.Map_ProcessScroll && Shell_Hooks.Map_ProcessScroll(0) == 1)
                ++TicksSinceDraw;
            idle = ran == 0 && !TicksSinceDraw;
            if (timeGetTime() - second.start >= 1000) {
                second = SecondCounters{};
                second.start = timeGetTime();
            }
        }
        if (TicksSinceDraw) {
            const u32 start = timeGetTime();
            Run_Hook(Shell_Hooks.RepaintFrame);
            second.drawMs += timeGetTime() - start;
            ++second.draws;
        }
        // Until the next tick is due (or a message comes) there is nothing
        // to run or draw.
        if (idle) Wait_For_Message(IDLE_PASS_MS);
    }
}
