// The outer game loop: reset, front end (or a saved game), battle, release,
// until the player quits.
#pragma once

#include "platform/types.h"

// How long a network game's battle waits for every machine to report its
// load; once this has passed it starts all the same.
constexpr u32 LOAD_WAIT_MS = 15000;

enum OuterLoopEnd : i32 {
    OUTER_QUIT = 0,          // state 3: shut down normally
    OUTER_DATA_FAILURE = 1,  // a reset, map or start failed
    OUTER_MOTION_LOCK = 2,   // the motion files could not be locked
};

// The front end's and the network start's calls. Left empty, the front end
// shows nothing, the menu resources are there, a command-line host fails,
// no campaign continues and no score screen is pending.
struct FrontEndHooks {
    i32 (*initMenuResources)() = nullptr;
    i32 (*hostTcpipGame)(const char* mapFile, const char* playerId) = nullptr;
    // Frees what a front-end loop loaded for itself alone when it ends.
    void (*freeMenuBackground)() = nullptr;
    // The screen a campaign continued after its battle opens with, which
    // ends the continuation (the pages and movies that come before it are
    // the hook's own); 0 when no campaign continues.
    i32 (*continueCampaign)() = nullptr;
    // The rows the score screen has to show after a battle, and clearing
    // them once it has; no rows when left empty.
    i32 (*pendingScoreCount)() = nullptr;
    void (*clearScoreCount)() = nullptr;
    // After the battle of a game started from the online lobby: makes the
    // game an online one again and restarts the lobby client's threads; the
    // lobby window's screen, or 0 when the battle was no lobby game's.
    i32 (*returnToLobby)() = nullptr;
};
extern FrontEndHooks Front_End_Hooks;

// Starts at state 0; returns how it ended.
OuterLoopEnd Run_Outer_Loop();
void MenuEntry();
// Runs screens from `first` until none is left; 1, or 0 when a screen could
// not be started or the menu resources failed.
i32 RunPanels(i32 first, i32 argument);

// The x87 word before the battle switched to single precision.
i32 Force_FPU_Single_Precision(u16* saved);
void Restore_FPU_Control(u16 saved);
