#include "ai/gmai/gm_ai_install.h"

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/gmai/gm_ai_tick.h"
#include "ai/team/team_events.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/world_hooks.h"

namespace {

// An idle unit carries no position: the order it now executes comes in the
// first place and is the event's second argument.
void Post_Unit_Event(i32 kind, i32 team, i32 index, i32 x, i32 y, i32 z) {
    const GmEvent e = kind == GM_EVENT_UNIT_IDLE ? GmEvent{kind, team, index, x, 0, 0, 0}
                                                 : GmEvent{kind, team, index, 0, x, y, z};
    AI_PostGmEvent(&e);
}

// A new battle's computer players start, then the first tick event goes out
// before the first tick runs.
i32 Start_New_Game(i32) {
    const GmEvent tick{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0};
    return AI_PostGmEvent(&tick);
}

}  // namespace

void Install_GmAI_Hooks() {
    Register_Job(JOB_START_TASK, GmAI_TickJob);
    Shell_Hooks.GmAIManager_Init = GmAIManager_Init;
    Shell_Hooks.GmAIManager_Free = [](i32) { return GmAIManager_Free(); };
    Shell_Hooks.CmdGroup_ResetTables = [](i32) { return CmdGroup_ResetTables(); };
    Shell_Hooks.AI_StartNewGame = Start_New_Game;
    Save_Game_Hooks.GmAIManager_SL = GmAIManager_SL;
    World_Hooks.PostGmEvent = [](const GmEvent* e) { AI_PostGmEvent(e); };
    Unit_Hooks.postGmEvent = Post_Unit_Event;
}
