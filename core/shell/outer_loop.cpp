#include "core/shell/outer_loop.h"

#include <cstdio>

#include "core/save/game_save.h"
#include "core/shell/command_line.h"
#include "core/shell/fatal_error.h"
#include "core/shell/frame_loop.h"
#include "core/shell/frame_timer.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/msgbox.h"

FrontEndHooks Front_End_Hooks;

namespace {

constexpr i32 NET_LOAD_DONE_PERCENT = 100;
// The sound of a screen that opens.
constexpr i32 SOUND_SCREEN_OPENED = 10;
constexpr i32 SCREEN_SCORE_AFTER_BATTLE = 78;
constexpr i32 SCORE_SCREEN_ROWS = 8;
constexpr i32 SCREEN_ENDING_MOVIE_RETRY = 94;

u16 savedFpuWord = 0;
i32 fpuChanged = 0;

void Restore_Fpu_If_Changed() {
    if (fpuChanged) Restore_FPU_Control(savedFpuWord);
    fpuChanged = 0;
}

// A saved game that cannot be read ends the pass; the player is told why and
// comes back to the front end.
bool Load_Saved_Game(i32 state) {
    const i32 r = state == LOOP_QUICK_LOAD ? GameLoadFile(QUICK_SAVE_NAME) : GameLoadRemembered();
    if (r == 1) return true;
    MessageBoxA(nullptr, r == -1 ? "The file is not a saved game." : "Can't load the saved game.",
                "TORV", MB_OK);
    return false;
}

// Steps 6 to 23 of a pass: the battle from its start to its release.
OuterLoopEnd Run_Battle(i32 loading) {
    fpuChanged = Force_FPU_Single_Precision(&savedFpuWord);
    Run_Hook(Shell_Hooks.Load_Battle_Panel);
    if (!loading && !Run_Hook(Shell_Hooks.StartGameMouseTask)) System_Error(83712);
    Run_Hook(Shell_Hooks.Options_SetGameSpeed, loading);
    Run_Hook(Shell_Hooks.NetResetAllowedFrame);
    Run_Hook(Shell_Hooks.StartCombatTimers);
    if (!Run_Hook(Shell_Hooks.Lock_Motion_Loading)) return OUTER_MOTION_LOCK;
    Battle_Start(loading);
    Run_Hook(Shell_Hooks.CommandQueue_Start);
    BattleStartTime = timeGetTime();
    Timer_Tick();
    Reset_Local_Frame_Timer();
    // A loaded battle's tick ran before it was saved: the loop goes on from
    // the next one, however soon its first pass comes.
    if (loading) SchedulerLastTick = GameTick;
    if (!loading) Run_Hook(Shell_Hooks.AI_StartNewGame);
    Change_Graphics_Mode(Game_Graphics_Mode);
    Run_Hook(Shell_Hooks.Mark_Whole_Screen);
    Run_Hook(Shell_Hooks.RepaintFrame);
    if (Is_Network_Game()) {
        // The others start as soon as this machine is counted loaded too.
        Run_Hook(Shell_Hooks.NetSendLoadProgress, NET_LOAD_DONE_PERCENT);
        const u32 start = timeGetTime();
        while (!Run_Hook(Shell_Hooks.Wait_All_Loaded) && timeGetTime() - start < LOAD_WAIT_MS)
            Sleep(10);
    }
    battleRunning = 1;
    Run_Hook(Shell_Hooks.Close_Start_Transport);
    Run_Hook(Shell_Hooks.Machines_Start);
    const i32 burst =
        Is_Network_Game() ? static_cast<i32>(Get_Frame_Rate()) : LOCAL_TICKS_PER_BURST;
    // A result the battle's start already decided (a mission goal met before
    // the first tick) stands: the first tick opens the game-over box.
    if (GameLoopState < LOOP_VICTORY || GameLoopState > LOOP_OBSERVER)
        GameLoopState = LOOP_NEW_GAME;
    const GameInfoManager* gim = GetGameInfoManager();
    if (gim && gim->localTeam) Run_Hook(Shell_Hooks.AnnounceHeroItems);
    Run_Frame_Loop(burst);
    Battle_Stop();
    battleRunning = 0;
    Run_Hook(Shell_Hooks.Clear_Net_Started);
    Run_Hook(Shell_Hooks.StopGameMouseTask);
    EndGame();
    Restore_Fpu_If_Changed();
    return OUTER_QUIT;
}

// The score screen of the battle just ended comes before any other screen.
void Show_Pending_Score() {
    const i32 rows = Front_End_Hooks.pendingScoreCount ? Front_End_Hooks.pendingScoreCount() : 0;
    if (rows < 1 || rows > SCORE_SCREEN_ROWS) return;
    if (!RunPanels(SCREEN_SCORE_AFTER_BATTLE, 0))
        Report_System_Error(53984573, "Error in Menu( SCORE )\n");
    if (Front_End_Hooks.clearScoreCount) Front_End_Hooks.clearScoreCount();
}

// The fatal report of the screen a continued campaign could not open: the
// ending movie's retry prompt, the screen after a win, or after a loss.
i32 Campaign_Screen_Failure(i32 screen, i32 won) {
    if (screen == SCREEN_ENDING_MOVIE_RETRY) return 328742387;
    return won == 1 ? -57943798 : 43628174;
}

}  // namespace

OuterLoopEnd Run_Outer_Loop() {
    GameLoopState = LOOP_NEW_GAME;
    for (;;) {
        const i32 loading =
            GameLoopState == LOOP_LOAD_REMEMBERED || GameLoopState == LOOP_QUICK_LOAD;
        if (!ResetGame(loading)) return OUTER_DATA_FAILURE;
        Run_Hook(Shell_Hooks.Save_Campaign_Progress);
        if (GameLoopState == LOOP_QUIT) break;
        if (!loading) {
            Change_Graphics_Mode(FRONT_END_MODE);
            MenuEntry();
            if (GameLoopState == LOOP_LOAD_REMEMBERED || GameLoopState == LOOP_QUICK_LOAD) {
                EndGame();
                Restore_Fpu_If_Changed();
                continue;
            }
            if (GameLoopState == LOOP_QUIT) break;
            const char* map = Battle_Hooks.currentMapFile ? Battle_Hooks.currentMapFile() : nullptr;
            if (!LoadGameMap(map, 0) || !StartGame()) return OUTER_DATA_FAILURE;
        } else if (!Load_Saved_Game(GameLoopState)) {
            EndGame();
            GameLoopState = LOOP_NEW_GAME;
            continue;
        }
        if (Run_Battle(loading) == OUTER_MOTION_LOCK) return OUTER_MOTION_LOCK;
    }
    EndGame();
    return OUTER_QUIT;
}

void MenuEntry() {
    Run_Hook(Shell_Hooks.Menu_Music_Start);
    Run_Hook(Shell_Hooks.Reset_Game_Menu_State);
    static const struct {
        const char* name;
        i32 code;
    } packs[] = {{"menu4", 42378234}, {"menu3", 8972314}, {"menu", 2053111}};
    for (const auto& p : packs)
        if (!Open_Pack(p.name)) System_Error(p.code);
    Show_Pending_Score();
    CmdLineStart& c = Cmd_Line_Start;
    const i32 won = missionWon;
    if (const i32 lobby = Front_End_Hooks.returnToLobby ? Front_End_Hooks.returnToLobby() : 0) {
        Run_Hook(Shell_Hooks.Clear_Ignore_List);
        if (!RunPanels(lobby, 0)) Report_System_Error(5398145, "Error in Menu\n");
    } else if (const i32 next =
                   Front_End_Hooks.continueCampaign ? Front_End_Hooks.continueCampaign() : 0) {
        if (!RunPanels(next, 0))
            Report_System_Error(Campaign_Screen_Failure(next, won), "Error in Menu( %d )\n", next);
    } else if (c.netStart) {
        if (c.hostGame) {
            SystemErrorText[0] = 0;
            if (!Front_End_Hooks.hostTcpipGame ||
                !Front_End_Hooks.hostTcpipGame(c.mapFile, c.playerId)) {
                // The player learns why the program ends, even from a
                // failure that left no reason.
                if (!SystemErrorText[0])
                    std::snprintf(SystemErrorText, sizeof SystemErrorText,
                                  "Error in Menu( TCPIP Game )");
                GameLoopState = LOOP_QUIT;
                c.quitMessage = 1;
            }
        } else if (c.joinGame) {
            if (!RunPanels(88, 0)) {
                std::snprintf(SystemErrorText, sizeof SystemErrorText, "Error in Menu( TCPIP )\n");
                GameLoopState = LOOP_QUIT;
                c.quitMessage = 1;
            }
        } else {
            c.netStart = 0;
            GameLoopState = LOOP_QUIT;
            c.quitMessage = 0;
        }
        c.hostGame = c.joinGame = 0;
    } else {
        FrontEndMode = 1011;
        if (!RunPanels(1, 0)) Report_System_Error(5398145, "Error in Menu\n");
    }
    for (const char* name : {"menu", "menu3", "menu4"}) Close_Pack(name);
    Run_Hook(Shell_Hooks.Clear_Ignore_List);
    Run_Hook(Shell_Hooks.Music_Stop);
}

namespace {

i32 Drive_Panels(i32 first, i32 argument) {
    NextPanelId = first;
    NextPanelArgument = argument;
    while (Panel_Open() || NextPanelId != NO_PANEL) {
        MSG msg;
        const bool waiting = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
        if (waiting) {
            if (msg.message == WM_QUIT || msg.message == WM_CLOSE) {
                if (msg.message == WM_QUIT) Quit_Message_WParam = msg.wParam;
                GameLoopState = LOOP_QUIT;
                return 1;
            }
            GetMessageA(&msg, nullptr, 0, 0);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (GameLoopState == LOOP_QUIT) return 1;
        if (NextPanelId != NO_PANEL) {
            if (Panel_Open()) System_Error(3893314);
            const i32 id = NextPanelId;
            NextPanelId = NO_PANEL;
            if (!Run_Hook(Shell_Hooks.PanelManagerStartPanel, id)) return 0;
            Run_Hook(Shell_Hooks.Update_Menu_Screen);
            Run_Hook(Shell_Hooks.Play_Sound, SOUND_SCREEN_OPENED);
        }
        Timer_Tick();
        EnterCriticalSection(&Screen_Lock);
        Panel* panel = _subPanel ? _subPanel : _mainPanel;
        if (panel == nullptr) {
            LeaveCriticalSection(&Screen_Lock);
            Report_System_Error(4376525, "_mainPanel = %p\n", static_cast<void*>(_mainPanel));
        }
        if (panel == _mainPanel) Run_Hook(Shell_Hooks.Blink_Caret);
        panel->Step();
        LeaveCriticalSection(&Screen_Lock);
        // The board's idle callback and the exit function run outside the
        // set-up lock: they may take the net-state lock (the waiting
        // screens, the pause), which the receive threads take first.
        if (Shell_Hooks.RunUserCommands)
            while (Shell_Hooks.RunUserCommands(0)) {
            }
        EnterCriticalSection(&Screen_Lock);
        if (Shell_Hooks.Refresh_Pending && Shell_Hooks.Refresh_Pending(0))
            Run_Hook(Shell_Hooks.Update_Menu_Screen);
        const bool finished = _mainPanel && _mainPanel->state == PANEL_FINISHED;
        if (finished) _mainPanel->Invalidate();
        LeaveCriticalSection(&Screen_Lock);
        // The end hook runs the screen's exit function, once.
        if (finished) Run_Hook(Shell_Hooks.PanelManagerEndPanel);
        // With no message waiting the screens change only as time passes:
        // the next pass waits for a message or the pause, rather than
        // stepping the same screen again at once.
        if (!waiting) Wait_For_Message(IDLE_PASS_MS);
    }
    return 1;
}

}  // namespace

i32 RunPanels(i32 first, i32 argument) {
    if (Front_End_Hooks.initMenuResources && !Front_End_Hooks.initMenuResources()) return 0;
    const i32 result = Drive_Panels(first, argument);
    if (Front_End_Hooks.freeMenuBackground) Front_End_Hooks.freeMenuBackground();
    return result;
}
