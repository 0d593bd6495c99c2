/*
 * Takes a battle from a clean state to its end by running the subsystems' hooks in fixed orders.
 * ResetGame sets the game type back to none, so the type has to be chosen between it and
 * StartGame, which reports an error for any type it does not know. Battle_Start and Battle_Stop
 * switch the running tasks on and off, and treat a failing one as fatal. EndGame releases the map,
 * the instances and the participants.
 */
#include "core/shell/game_reset.h"

#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "engine/memory/node_pool.h"
#include "platform/clock.h"

BattleHooks Battle_Hooks;

namespace {

using H = ShellHookFn ShellHooks::*;

// The tables hold member pointers, so each hook is looked up in Shell_Hooks at the time of the
// call and may be set after the table is built. Results are ignored here, unlike in Run_Checked.
template <std::size_t N>
void Run_All(const H (&hooks)[N]) {
    for (H h : hooks) Run_Hook(Shell_Hooks.*h);
}

// Calls that must succeed, with the fatal code of each.
struct CheckedHook {
    ShellHookFn ShellHooks::*hook;
    i32 code;
};
template <std::size_t N>
void Run_Checked(const CheckedHook (&hooks)[N], i32 arg) {
    for (const CheckedHook& h : hooks)
        if (!Run_Hook(Shell_Hooks.*h.hook, arg)) System_Error(h.code);
}

}  // namespace

// The argument reaches GmAIManager_Init alone; everything else is reset alike for a new and a
// loaded game.
i32 ResetGame(i32 loading) {
    // A fixed seed until StartGame sets the one for the game type.
    Game_Srand(0);
    Run_Hook(Shell_Hooks.NetReset);
    ResetMajorScheduler();
    // This drops the team and machine pointers without deleting them, so the previous battle must
    // already have been cleared, as EndGame does.
    ResetGameInfoManager();
    static const H beforeNet[] = {&ShellHooks::TeamSlots_Reset, &ShellHooks::ResetSFXTable};
    Run_All(beforeNet);
    Run_Hook(Shell_Hooks.GmAIManager_Init, loading);
    static const H middle[] = {&ShellHooks::ResetMessageLines,    &ShellHooks::ResetRefreshRegions,
                               &ShellHooks::ResetUnitControl,     &ShellHooks::CmdGroup_ResetTables,
                               &ShellHooks::PendingCmdList_Reset, &ShellHooks::DeAttack_Reset,
                               &ShellHooks::DeStealth_Reset,      &ShellHooks::GroupAI_Reset,
                               &ShellHooks::TeamAI_ResetTable,    &ShellHooks::SDI_Reset};
    Run_All(middle);
    Net_ResetState();
    Run_Hook(Shell_Hooks.Reset_Motion_Globals);
    Run_Hook(Shell_Hooks.DragSelect_Reset);
    Reset_Inst_Table();
    static const H late[] = {&ShellHooks::Triggers_Reset,        &ShellHooks::Countdown_Reset,
                             &ShellHooks::PathMap_Reset,         &ShellHooks::CommandQueue_Start,
                             &ShellHooks::ClearConstructionList, &ShellHooks::ResetInformGuard,
                             &ShellHooks::AI_ResetAllianceCount};
    Run_All(late);
    return 1;
}

i32 EndGame() {
    // Depends on gameType still naming a network game, so it has to happen before the next
    // ResetGame wipes the type.
    Close_Net_If_Network();
    Mouse_Set_Range(0, 0, Screen_Width - 1, Screen_Height - 1);
    static const H freeing[] = {&ShellHooks::DeStealth_FreeAll, &ShellHooks::DeAttack_FreeAll,
                                &ShellHooks::SDI_FreeAll,       &ShellHooks::Map_Free,
                                &ShellHooks::MiniMap_Delete,    &ShellHooks::FreeTileTable};
    Run_All(freeing);
    // LoadGameMap sets the node heap up again for the next map.
    Dbg_End_Node_Heap();
    static const H battle[] = {&ShellHooks::CommandQueue_Disable, &ShellHooks::Fog_Free,
                               &ShellHooks::PathTracer_Destroy,   &ShellHooks::FlushSFXTable,
                               &ShellHooks::Countdown_Free,       &ShellHooks::Triggers_Free};
    Run_All(battle);
    Flush_Inst_Table();
    static const H last[] = {&ShellHooks::GmAIManager_Free, &ShellHooks::Free_Motion_Scratch,
                             &ShellHooks::GroupAI_Free, &ShellHooks::DragSelect_Abort,
                             &ShellHooks::DragSelect_Clear};
    Run_All(last);
    // Deletes the teams and machines after the hooks above, so the manager still holds them while
    // those run.
    ClearGameInfoManager();
    Run_Hook(Shell_Hooks.PathMap_Destroy);
    return 1;
}

// A null map name or a node heap that cannot be set up gives 0 before the build hook is asked.
i32 LoadGameMap(const char* mapFile, i32 loading) {
    if (!mapFile) return 0;
    if (!Dbg_Init_Node_Heap()) return 0;
    Dbg_Reset_Node_Heap();
    return Battle_Hooks.buildMapWorld ? Battle_Hooks.buildMapWorld(mapFile, loading) : 1;
}

// Returns 0 only when the team set-up of a local game fails.
i32 StartGame() {
    if (Battle_Hooks.heroInProductionReset && !Battle_Hooks.heroInProductionReset())
        System_Error(2053110);
    GameInfoManager* gim = GetGameInfoManager();
    const i32 type = gim ? gim->gameType : GAME_NONE;
    switch (type) {
        case GAME_CAMPAIGN:
        case GAME_SKIRMISH:
            // Local games may differ from run to run, so the clock will do as a seed. In a network
            // game each machine's own clock would give a different sequence and break the
            // lockstep.
            Game_Srand(timeGetTime());
            break;
        case GAME_NETWORK:
            // Without the hook the seed is 0.
            Game_Srand(Battle_Hooks.networkSeed ? Battle_Hooks.networkSeed() : 0);
            break;
        default:
            Report_System_Error(47762525, "Invalid Game Type\n");
    }
    // A network game skips both the team set-up and the choice of a local team, so these must be
    // in place before the call.
    if (type != GAME_NETWORK) {
        if (!Run_Hook(Shell_Hooks.StartGame_Teams, type)) return 0;
        // Falls back to the neutral team when the set-up named no local one; the pointer stays
        // null if there is no neutral team either.
        if (!gim->localTeam) gim->localTeam = gim->FindNeutralTeam();
    }
    Run_Hook(Shell_Hooks.PlaceMapUnits);
    Run_Hook(Shell_Hooks.AI_Init);
    return 1;
}

// The checked hooks run in table order and all receive the loading argument.
void Battle_Start(i32 loading) {
    Run_Hook(Shell_Hooks.Battle_Music);
    static const CheckedHook starts[] = {{&ShellHooks::StartAllUnitSetNextCut, 437262},
                                         {&ShellHooks::StartBreathProcess, 473625},
                                         {&ShellHooks::StartTeamScanTask, 3462346},
                                         {&ShellHooks::SetScreenLimits, 7837236}};
    Run_Checked(starts, loading);
    Run_Hook(Shell_Hooks.Mark_Whole_Screen);
    static const CheckedHook lights[] = {{&ShellHooks::ResetLights, 2053001},
                                         {&ShellHooks::Marker_ClearList, 787798}};
    Run_Checked(lights, loading);
    // Has to follow Marker_ClearList above, so that the clearing does not come after the
    // relinking.
    if (loading) Run_Hook(Shell_Hooks.Marker_RelinkAfterLoad);
}

// Stops the three tasks that Battle_Start began, in a different order; a hook that returns 0 is
// fatal here too.
void Battle_Stop() {
    static const CheckedHook stops[] = {{&ShellHooks::StopTeamScanTask, 234624},
                                        {&ShellHooks::StopAllUnitSetNextCut, 2053002},
                                        {&ShellHooks::StopBreathProcess, 2053003}};
    Run_Checked(stops, 0);
    Run_Hook(Shell_Hooks.Music_Stop);
}

// Does nothing outside a network game. The session is closed first, while the transport is still
// open.
void Close_Net_If_Network() {
    if (!Is_Network_Game()) return;
    Run_Hook(Shell_Hooks.Close_Network_Session);
    Run_Hook(Shell_Hooks.NetTransport_Close);
}
