#include "sim/play_digests.h"

#include <cstdlib>
#include <fstream>

#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "netgame/session/net_session.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "sim/sim_teams.h"

namespace play_digests {

std::FILE* g_file = nullptr;
bool g_decided = false;
ShellHookFn g_tickDone = nullptr;
ShellHookFn g_runCommands = nullptr;
ShellHookFn g_waitAllLoaded = nullptr;
std::string g_loadedFile;
bool g_loadedMarked = false;

void Put(const std::string& line) {
    std::fputs(line.c_str(), g_file);
    std::fflush(g_file);
}

// A battle can be decided between ticks (a machine voted out leaves at
// once): the result is looked for at every pass of the battle's loop too.
// Past it nothing more is written, as torv-sim stops there.
void Check_Result() {
    i32 result = 0;
    if (g_decided || !g_file || !Game_Over_Result(GameLoopState, &result)) return;
    g_decided = true;
    Put(Sim_Result_Line(GameLoopState, result));
    Print_Live_Units(g_file);
    std::fflush(g_file);
}

// A machine that leaves a network game drops the others at once and runs
// its last ticks alone: from its leaving tick its state is no longer the
// one the others share, and nothing more is written.
i32 Tick_Done(i32 arg) {
    const i32 r = Run_Hook(g_tickDone, arg);
    if (g_file && !g_decided && !Net_Session.leaving)
        Put(Sim_Digest_Line(GameTick, Hash_Game_State()));
    Check_Result();
    return r;
}

// The shell first asks whether all have loaded once this machine has.
i32 Wait_All_Loaded(i32 arg) {
    if (!g_loadedMarked && !g_loadedFile.empty()) std::ofstream(g_loadedFile).put('l');
    g_loadedMarked = true;
    return Run_Hook(g_waitAllLoaded, arg);
}

i32 Run_Commands(i32 arg) {
    if (battleRunning) Check_Result();
    return Run_Hook(g_runCommands, arg);
}

}  // namespace play_digests

bool Play_Digests_Begin(const std::string& path) {
    Play_Digests_Finish();
    play_digests::g_file = std::fopen(path.c_str(), "w");
    if (!play_digests::g_file) return false;
    play_digests::g_decided = false;
    if (Shell_Hooks.Battle_Tick_Done != play_digests::Tick_Done) {
        play_digests::g_tickDone = Shell_Hooks.Battle_Tick_Done;
        Shell_Hooks.Battle_Tick_Done = play_digests::Tick_Done;
    }
    if (Shell_Hooks.RunUserCommands != play_digests::Run_Commands) {
        play_digests::g_runCommands = Shell_Hooks.RunUserCommands;
        Shell_Hooks.RunUserCommands = play_digests::Run_Commands;
    }
    return true;
}

void Play_Digests_Finish() {
    if (play_digests::g_file) std::fclose(play_digests::g_file);
    play_digests::g_file = nullptr;
}

bool Play_Digests_Start(std::FILE* err) {
    const char* loaded = std::getenv("TORV_LOADED");
    if (loaded && *loaded && Shell_Hooks.Wait_All_Loaded != play_digests::Wait_All_Loaded) {
        play_digests::g_loadedFile = loaded;
        play_digests::g_waitAllLoaded = Shell_Hooks.Wait_All_Loaded;
        Shell_Hooks.Wait_All_Loaded = play_digests::Wait_All_Loaded;
    }
    const char* path = std::getenv("TORV_DIGESTS");
    if (!path || !*path) return true;
    if (Play_Digests_Begin(path)) return true;
    std::fprintf(err, "torv: cannot write the digests file %s\n", path);
    return false;
}
