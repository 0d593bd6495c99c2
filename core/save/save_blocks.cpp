// One block of a saved game each: begun, filled by its parts, ended; on load
// found again by its header entry and read by the same parts.
#include "core/instance/instance_table.h"
#include "core/save/game_save.h"
#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"

// The members' null defaults are constants, so the hooks are set before any start-up code runs and
// a library that fills one early does not have it cleared again.
SaveGameHooks Save_Game_Hooks;

namespace {
// An id divided by 1000 is the block's entry in the header's table: 4000 uses entry 4. Each block
// starts with its id word, so a changed number would no longer match the files already saved.
enum : i32 {
    BLOCK_MAP = 1000,
    BLOCK_MISSION = 3000,
    BLOCK_GLOBALS = 4000,
    BLOCK_INSTANCES = 5000,
    BLOCK_TASKS = 6000
};
}

i32 GameSaveInstanceTable(SaveLoadManager* s) {
    if (!s->BeginBlock(BLOCK_INSTANCES))
        Report_System_Error(81630235, "GameSaveInstanceTable ERROR[0]");
    // The light table goes ahead of the instances with no marker or length between them.
    // GameLoadInstanceTable has to read the two in this same order.
    if (!Run_SL_Part(Save_Game_Hooks.SLLightTable, s))
        Report_System_Error(81630236, "GameSaveInstanceTable ERROR[1]");
    if (!SaveInstanceTable(s)) Report_System_Error(81630237, "GameSaveInstanceTable ERROR[2]");
    if (!s->EndBlock()) Report_System_Error(81630225, "GameSaveInstanceTable ERROR[2]");
    return 1;
}

// GotoBlock leaves the stream just past the id word, where the light table begins.
i32 GameLoadInstanceTable(SaveLoadManager* s) {
    // A file without the block, or with parts it refuses, fails the load.
    if (!s->GotoBlock(BLOCK_INSTANCES) || !Run_SL_Part(Save_Game_Hooks.SLLightTable, s)) return 0;
    return LoadInstanceTable(s);
}

i32 GameSaveTaskList(SaveLoadManager* s) {
    if (!s->BeginBlock(BLOCK_TASKS)) Report_System_Error(71630235, "GameSaveTaskList ERROR[0]");
    if (!SLTaskList(s)) Report_System_Error(71330235, "GameSaveTaskList ERROR[1]");
    if (!s->EndBlock()) Report_System_Error(71630225, "GameSaveTaskList ERROR[2]");
    return 1;
}

// SLTaskList serves both directions: the stream's mode decides whether its fields are written or
// read, so one field order holds for both.
i32 GameLoadTaskList(SaveLoadManager* s) {
    return s->GotoBlock(BLOCK_TASKS) && SLTaskList(s);
}

i32 GameSaveGlobalVariables(SaveLoadManager* s) {
    if (!s->BeginBlock(BLOCK_GLOBALS))
        Report_System_Error(5063235, "GameSaveGlobalVariables ERROR[0]");
    if (!SLGlobalVariables(s)) Report_System_Error(50330235, "GameSaveGlobalVariables ERROR[1]");
    if (!s->EndBlock()) Report_System_Error(50630225, "GameSaveGlobalVariables ERROR[2]");
    return 1;
}

i32 GameSaveLoadVariables(SaveLoadManager* s) {
    return s->GotoBlock(BLOCK_GLOBALS) && SLGlobalVariables(s);
}

i32 GameSaveMap(SaveLoadManager* s) {
    if (!s->BeginBlock(BLOCK_MAP)) Report_System_Error(5163235, "GameSaveMap ERROR[0]");
    // An empty hook still leaves a block of just its id word, with length 4, which the header
    // check on load accepts.
    if (!Run_SL_Part(Save_Game_Hooks.SLGameMap, s))
        Report_System_Error(51330235, "GameSaveMap ERROR[1]");
    if (!s->EndBlock()) Report_System_Error(51630225, "GameSaveMap ERROR[2]");
    return 1;
}

i32 GameLoadMap(SaveLoadManager* s) {
    return s->GotoBlock(BLOCK_MAP) && Run_SL_Part(Save_Game_Hooks.SLGameMap, s);
}

i32 GameSaveMissionScript(SaveLoadManager* s) {
    if (!s->BeginBlock(BLOCK_MISSION))
        Report_System_Error(5263235, "GameSaveMissionScript ERROR[0]");
    if (!Run_SL_Part(Save_Game_Hooks.SLMissionScript, s))
        Report_System_Error(52330235, "GameSaveMissionScript ERROR[1]");
    if (!s->EndBlock()) Report_System_Error(52630225, "GameSaveMissionScript ERROR[2]");
    return 1;
}

i32 GameLoadMissionScript(SaveLoadManager* s) {
    // A zero offset in the block's entry brings 0 here and counts as success. An entry that leads
    // to a different id word does not: GotoBlock makes that a fatal report.
    if (!s->GotoBlock(BLOCK_MISSION)) return 1;
    return Run_SL_Part(Save_Game_Hooks.SLMissionScript, s);
}
