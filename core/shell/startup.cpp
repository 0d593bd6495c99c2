/*
 * Brings the program up in stages, runs the outer loop and takes everything down again. WinMain
 * calls Init_System, Init_Game_Resources and InitGameData in that order. The first two set a flag
 * after each finished stage, and Shutdown_System and Free_Game_Resources test and clear those
 * flags, so they can follow a start that stopped halfway. A failure travels up as 0, with a text
 * in SystemErrorText from the first two, and leaves through Startup_Failure_Exit or
 * Data_Failure_Exit.
 */
#include "core/shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "core/defs/data_file.h"
#include "core/instance/instance_table.h"
#include "core/save/save_hooks.h"
#include "core/sched/scheduler.h"
#include "core/shell/command_line.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/engine.h"
#include "engine/base/game_services.h"
#include "engine/display/display_core.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/files/pack.h"
#include "engine/input/keyboard_api.h"
#include "engine/memory/arena.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/imm.h"
#include "platform/instance_mutex.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/winsock.h"
#include "render3d/math/view.h"

i32 engineStarted = 0;
i32 displayCreated = 0;
i32 winsockStarted = 0;
i32 keyboardStarted = 0;
i32 gameArenaCreated = 0;
i32 gameMouseCreated = 0;
i32 programRunning = 0;
HWND Game_Window = nullptr;
i32 Game_3D_Active = 0;
i32 Game_Paletted_Textures = 0;
float Light_Ambient = 0.5f;
i32 Light_Flag_Shading = 0;
i32 Light_Flag_Dynamic = 0;

namespace {

constexpr u32 GAME_ARENA_BYTES = 17825792;
constexpr u32 SCHEDULER_NODES = 9192;
// Models are seen from 30 degrees above the ground.
constexpr float VIEW_PITCH = 0.5235987f;
u32 programStartTime = 0;

const char* const MENU_PALETTES[] = {
    "pmenu",    "pmenu",   "picon",  "Pmirstr", "PtesStr", "Parnstr", "PJM00",  "PJMB1", "PJM01",
    "PJT00",    "PJTB1",   "PJT01",  "PJA00",   "PJAB1",   "PJA01",   "pj3w0",  "PBOX",  "PMRoll",
    "PMIronBk", "PMSwdFr", "PMIntr", "PMLIcon", "PMMnBck", "PMPilla", "PMSIcon"};

// The 3D renderer is asked for when the program has one built in; without
// any the display runs on the 2D driver.
i32 Any_3D_Renderer() {
    // Looks at whether Detect is set and does not call it, so a 1 does not promise that the
    // hardware can run 3D. Init_System asks Is_3D_Driver once the display exists.
    for (const Renderer3D& r : Renderers_3D)
        if (r.Detect) return 1;
    return 0;
}

// Returns 0 so that a stage can record its text and fail in one statement. A text longer than the
// buffer is cut, and the "%s" keeps a percent sign in it from being read as a format.
i32 Fail(const char* text) {
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "%s", text);
    return 0;
}

void Progress(i32 percent) {
    Run_Hook(Shell_Hooks.Draw_Progress, percent);
}

// Shows the message buffer once, in the error box.
void Show_Error_Text() {
    // An empty buffer means no message was recorded, and then no box appears. WinMain empties it
    // before the first stage.
    if (SystemErrorText[0])
        MessageBoxA(nullptr, SystemErrorText, "TORV Error", MB_OK | MB_ICONERROR);
}

// Frees what the start got to, fonts and the game heap included, before the
// system goes down.
i32 Startup_Failure_Exit(HANDLE mutex) {
    Free_Game_Resources();
    Shutdown_System();
    Run_Hook(Shell_Hooks.LoadScreen_Stop);
    ReleaseMutex(mutex);
    // The box blocks until it is dismissed, so it comes after the display and the load screen are
    // gone.
    Show_Error_Text();
    return START_FAILED;
}

// The way out once InitGameData has been entered, also taken when the outer loop reports a data
// failure. It ends the game and frees the data first, then leaves the heap, display and engine to
// Startup_Failure_Exit.
i32 Data_Failure_Exit(HANDLE mutex) {
    EndGame();
    Run_Hook(Shell_Hooks.Free_Menu_Images);
    FreeGameData();
    Run_Hook(Shell_Hooks.LoadScreen_Stop);
    return Startup_Failure_Exit(mutex);
}

i32 Load_Palettes() {
    // Left on after a success, because Load_Definitions runs next and turns it off when the
    // definitions are in.
    Arena_Enable(1);
    if (!Open_Pack("Palette2")) return 0;
    for (const char* name : MENU_PALETTES)
        if (!Palette_Load(name)) {
            Close_Pack("Palette2");
            return 0;
        }
    Close_Pack("Palette2");
    return 1;
}

i32 Load_Definitions() {
    if (!Open_Pack("res3")) Report_System_Error(34726212, "Can't Load RES3.PAK");
    if (!Open_Pack("res2") || !Open_Pack("res")) return 0;
    Progress(50);
    if (!LoadDataFile()) return 0;
    // The packs stay open until LoadDataFile has finished with them.
    for (const char* name : {"res", "res2", "res3"}) Close_Pack(name);
    Arena_Enable(0);
    return 1;
}

}  // namespace

i32 Set_Light_Effects(i32 on) {
    // Ambient light drops when the effects are on: 0.3 with both flags at 1, against 0.5 with both
    // at 0. Any non-zero argument counts as on, so Set_Light_Effects(7) returns 1.
    Light_Ambient = on ? 0.3f : 0.5f;
    Light_Flag_Shading = Light_Flag_Dynamic = on ? 1 : 0;
    return on ? 1 : 0;
}

const char* Get_Intro_Movie_Name() {
    return "CINE.BIK";
}

// Sets each flag after its stage has worked and undoes nothing itself. On a return of 0 the flags
// tell Shutdown_System what there is to take down.
i32 Init_System(HINSTANCE instance, HWND* window) {
    u32 heapBytes = 0;
    if (!Engine_Init(&heapBytes, 63000, 63000, 60000, 2, 30, 1))
        return Fail("Memory Initialize Error");
    engineStarted = 1;
    // Glide looks for its settings in the environment, so they have to be there before
    // Create_Display can load a driver. The final 1 replaces a value that is already set.
    setenv("FX_GLIDE_NO_SPLASH", "1", 1);
    setenv("FX_GLIDE_SHAMELESS_PLUG", "", 1);
    // Static, so that the record stays valid after this function returns, since Create_Display is
    // given its address.
    static ApplicationRecord app{GameWndProc, nullptr, nullptr, GAME_WINDOW_TITLE};
    app.instance = instance;
    *window = Create_Display(DisplayParams{FRONT_END_MODE, &app, nullptr, 2, Any_3D_Renderer()});
    if (!*window) return Fail("Video Initialize Error");
    Set_Screen_Layout(DEFAULT_GAME_MODE);
    // Read after Create_Display, when the driver in use is known; asking for 3D does not guarantee
    // it.
    Game_3D_Active = Is_3D_Driver();
    Game_Paletted_Textures = Paletted_Textures_Available;
    displayCreated = 1;
    Dispatch_Pending_Messages();
    WSADATA data;
    // WSAStartup returns its error code directly, and WSAGetLastError cannot be relied on when it
    // fails, so r itself goes into the message.
    if (int r = WSAStartup(MAKEWORD(2, 2), &data); r != 0) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "WSAStartup Error:%d", r);
        return 0;
    }
    winsockStarted = 1;
    if (!Keyboard_Init(instance, *window)) return Fail("Keyboard Initializing Error");
    keyboardStarted = 1;
    // The keyboard flag is already set, so a failure here still gets the keyboard shut down.
    if (!Run_Hook(Shell_Hooks.RegisterKeyBindings)) return Fail("Register_Kbd_Controls Error");
    Set_Light_Effects(1);
    return 1;
}

i32 Init_Game_Resources(HINSTANCE instance, HWND window) {
    if (!Arena_Create(0, GAME_ARENA_BYTES)) return Fail("Alloc Game Heap Error");
    gameArenaCreated = 1;
    Arena_Enable(1);
    if (!Open_Pack("cursor")) return Fail("Error in open pack file (cursor.pak)");
    if (!Run_Hook(Shell_Hooks.InitGameMouse)) {
        // gameMouseCreated is still 0, so Free_Game_Resources will skip CloseGameMouse; the pack
        // has to be closed here.
        Close_Pack("cursor");
        return Fail("Can't Initialize GameMouse");
    }
    gameMouseCreated = 1;
    Close_Pack("cursor");
    Arena_Enable(0);
    if (!Load_Game_Fonts()) return Fail("Font Loading Error");
    Run_Hook(Shell_Hooks.ResetRefreshRegions);
    return 1;
}

// Stops at the first failing step and undoes nothing. FreeGameData then runs its whole list
// however far this got, so a release added there has to accept data that was not loaded.
i32 InitGameData() {
    if (!Run_Hook(Shell_Hooks.CreateSceneLights)) return 0;
    SetViewAngles(0, VIEW_PITCH, 0);
    Start_Inst_Table();
    Run_Hook(Shell_Hooks.StartSFXTable);
    if (!Load_Palettes()) return 0;
    Progress(40);
    if (!Load_Definitions()) return 0;
    Progress(80);
    Run_Hook(Shell_Hooks.InitButtonTextLengths);
    Run_Hook(Shell_Hooks.SetGlobalResourceData);
    // The panel resources are loaded only if the scheduler got its nodes.
    if (!Scheduler_Init(SCHEDULER_NODES) || !Run_Hook(Shell_Hooks.Panel_LoadResources)) return 0;
    // A critical section must be initialised before anything enters it, so code that takes
    // Screen_Lock cannot run earlier than this.
    InitializeCriticalSection(&Screen_Lock);
    Run_Hook(Shell_Hooks.Create_Shell_Locks);
    Progress(90);
    Run_Hook(Shell_Hooks.TcpLink_InitLocks);
    Run_Hook(Shell_Hooks.Fog_LoadShape);
    if (!Run_Hook(Shell_Hooks.MiniMap_LoadIndicator)) return 0;
    Run_Hook(Shell_Hooks.Create_Batches);
    Run_Hook(Shell_Hooks.Load_Message_Labels);
    return 1;
}

// Must run before Shutdown_System, because it ends by drawing through the display driver.
void FreeGameData() {
    Run_Hook(Shell_Hooks.TcpLink_DeleteLocks);
    Run_Hook(Shell_Hooks.Delete_Shell_Locks);
    Run_Hook(Shell_Hooks.Panel_FreeResources);
    Scheduler_Shutdown();
    Run_Hook(Shell_Hooks.Free_All_Motions);
    FreeDataFile();
    Run_Hook(Shell_Hooks.FreeTileTable);
    Palette_Free_All();
    Run_Hook(Shell_Hooks.FreeSFXTable);
    Free_Inst_Table();
    // These are pointers to members, so each hook is read from Shell_Hooks when the loop runs, and
    // one that is unset does nothing.
    static const ShellHookFn ShellHooks::*rest[] = {
        &ShellHooks::DeleteSceneLights, &ShellHooks::MiniMap_FreeIndicator,
        &ShellHooks::Fog_FreeShape, &ShellHooks::Free_Batches, &ShellHooks::Motion3D_Free_All};
    for (auto h : rest) Run_Hook(Shell_Hooks.*h);
    if (Driver_Table.Drv_Fill_Rect && Driver_Table.Drv_Make_Color && Driver_Table.Drv_Present) {
        const u32 black = Driver_Table.Drv_Make_Color(0, 0, 0);
        Driver_Table.Drv_Fill_Rect(1, 0, 0, black, Screen_Width, Screen_Height);
        Driver_Table.Drv_Present();
        // Filled again after the present: with a driver that flips two buffers, the first fill
        // blackens one and this fill the other.
        Driver_Table.Drv_Fill_Rect(1, 0, 0, black, Screen_Width, Screen_Height);
    }
}

void Free_Game_Resources() {
    Free_Game_Fonts();
    if (gameMouseCreated) Run_Hook(Shell_Hooks.CloseGameMouse);
    gameMouseCreated = 0;
    // The fonts and the mouse are released first, because freeing the arena takes away whatever
    // they hold in it.
    if (gameArenaCreated) Arena_Free_All();
    gameArenaCreated = 0;
}

// Goes through the stages of Init_System backwards. If WSAStartup failed, for example, the
// keyboard and Winsock are skipped while the display and the engine still go down. A second call
// finds the flags cleared and does nothing.
void Shutdown_System() {
    if (keyboardStarted) Keyboard_Shutdown();
    keyboardStarted = 0;
    if (winsockStarted) WSACleanup();
    winsockStarted = 0;
    if (displayCreated) {
        Destroy_Display();
        PostMessageA(Game_Window, WM_CLOSE, 0, 0);
        // PostMessageA only queues WM_CLOSE, so the queue is emptied here to let the window
        // procedure handle it while the engine is still up.
        Dispatch_Pending_Messages();
    }
    displayCreated = 0;
    if (engineStarted) Engine_Shutdown();
    engineStarted = 0;
}

int WinMain(HINSTANCE instance, HINSTANCE, int argc, char** argv, int) {
    Run_Hook(Shell_Hooks.LoadScreen_Create);
    Set_Code_Page(static_cast<i32>(GetOEMCP()));
    Save_Game_Hooks.SLGameInfoManager = SLGameInfoManager;
    HANDLE mutex = CreateMutexA(nullptr, 0, GAME_MUTEX_NAME);
    if (!mutex) {
        MessageBoxA(nullptr, "Fail To Run", "TORV", MB_OK);
        return START_FAILED;
    }
    // CreateMutexA returns a handle even when the name already exists, and the last error is what
    // tells a second copy apart. No other system call may come between the two, as it could change
    // that value.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ReleaseMutex(mutex);
        MessageBoxA(nullptr, "이미 실행중입니다..", "TORV", MB_OK);
        return START_FAILED;
    }
    if (!WriteInstallRegistry()) {
        ReleaseMutex(mutex);
        MessageBoxA(nullptr, "Can't read exe name.", "TORV", MB_OK);
        return START_FAILED;
    }
    if (!Parse_Command_Line(argc, argv)) {
        ReleaseMutex(mutex);
        return START_FAILED;
    }
    // Reads the code page back instead of asking GetOEMCP again, so a change made while the
    // command line was parsed would carry through.
    Platform_Set_Text_Code_Page(static_cast<UINT>(Get_Code_Page()));
    SystemErrorText[0] = 0;
    if (!Init_System(instance, &Game_Window)) return Startup_Failure_Exit(mutex);
    Dispatch_Pending_Messages();
    if (!Init_Game_Resources(instance, Game_Window)) return Startup_Failure_Exit(mutex);
    Run_Hook(Shell_Hooks.LoadScreen_Show);
    Progress(0);
    CreateGameInfoManager();
    Progress(10);
    Run_Hook(Shell_Hooks.Sound_Init);
    Progress(30);
    if (!InitGameData() || !Run_Hook(Shell_Hooks.Load_User_Profile))
        return Data_Failure_Exit(mutex);
    Run_Hook(Shell_Hooks.Options_InitDeviceFlags);
    Progress(100);
    Run_Hook(Shell_Hooks.LoadScreen_Stop);
    Run_Hook(Shell_Hooks.Play_Intro_Movie);
    programStartTime = timeGetTime();
    programRunning = 1;

    const OuterLoopEnd end = Run_Outer_Loop();
    if (end == OUTER_DATA_FAILURE) return Data_Failure_Exit(mutex);
    if (end == OUTER_MOTION_LOCK) {
        Run_Hook(Shell_Hooks.LoadScreen_Destroy);
        return START_FAILED;
    }
    programRunning = 0;
    // Saved before FreeGameData, while the game data is still in memory.
    Run_Hook(Shell_Hooks.Save_User_Profile);
    Run_Hook(Shell_Hooks.CloseGameMouse);
    Run_Hook(Shell_Hooks.Music_Stop);
    FreeGameData();
    Run_Hook(Shell_Hooks.Free_Menu_Images);
    DeleteGameInfoManager();
    Run_Hook(Shell_Hooks.Sound_Shutdown);
    Free_Game_Resources();
    Shutdown_System();
    if (Cmd_Line_Start.quitMessage && SystemErrorText[0])
        MessageBoxA(nullptr, SystemErrorText, "TORV", MB_OK | MB_ICONWARNING);
    Run_Hook(Shell_Hooks.LoadScreen_Destroy);
    ReleaseMutex(mutex);
    // A network game the command line asked for and that could not start
    // is a failed run for whoever started the program.
    if (Cmd_Line_Start.quitMessage) return START_FAILED;
    return static_cast<int>(Quit_Message_WParam);
}
