/*
 * Steps the animation of the units on the teams' lists once per tick, through a task that sets
 * itself due again after each pass. Starting adds the task and stopping removes it, and the shared
 * task pointer guards the pair: a start needs it null, a stop needs it set. Installing registers
 * the job and that pointer, and hooks both calls into the shell.
 */
#include "ai/team/unit_next_cut_pass.h"

#include "ai/team/team.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_next_cut.h"

namespace {

constexpr i32 JOB_NEXT_CUT = 9014;

Task* Next_Cut_Task;

i32 Next_Cut_Job(Task* task) {
    if (!AllUnitSetNextCut()) Report_System_Error(2053594, "AllUnitSetNextCut failed\n");
    task->due = GameTick + 1;
    return 1;
}

void Step_Team(const TeamRecord& team, i32 t) {
    UnitNode* node = team.firstNode;
    // The count ends the walk, not a null link. The next link is read after the unit was stepped,
    // so stepping must not free or unlink its node.
    for (i32 i = 0; i < team.count; ++i, node = node->next) {
        if (!node) Report_System_Error(81293129, "Error, AllUnitSetNextCut --- 1, %d, %d \n", t, i);
        K2Object* unit = node->unit;
        if (!unit) Report_System_Error(81293130, "Error, AllUnitSetNextCut --- 2, %d, %d \n", t, i);
        if (unit->GetLifeState() == LIFE_DEAD)
            Report_System_Error(81293131, "Error, AllUnitSetNextCut --- 3, %d, %d %d\n", t, i,
                                unit->ID());
        Unit_Set_Next_Cut(unit);
    }
}

}  // namespace

i32 AllUnitSetNextCut() {
    for (i32 t = 0; t < MAX_TEAMS; ++t)
        if (const TeamRecord* team = Team_At(t)) Step_Team(*team, t);
    return 1;
}

i32 StartAllUnitSetNextCut(i32 loading) {
    if (loading) return 1;
    if (Next_Cut_Task) Report_System_Error(2053595, "StartAllUnitSetNextCut: already running\n");
    Next_Cut_Task = AddTask(Next_Cut_Job, nullptr, nullptr, 1);
    if (!Next_Cut_Task) Report_System_Error(2053596, "StartAllUnitSetNextCut: no task\n");
    return 1;
}

i32 StopAllUnitSetNextCut() {
    if (!Next_Cut_Task) Report_System_Error(2053597, "StopAllUnitSetNextCut: not running\n");
    RemoveTask(Next_Cut_Task);
    // Cleared so that a later start passes its already-running test.
    Next_Cut_Task = nullptr;
    return 1;
}

void Install_Unit_Next_Cut() {
    Register_Job(JOB_NEXT_CUT, Next_Cut_Job);
    Register_Global_Task(GLOBAL_TASK_NEXT_CUT, &Next_Cut_Task, Next_Cut_Job);
    Shell_Hooks.StartAllUnitSetNextCut = StartAllUnitSetNextCut;
    Shell_Hooks.StopAllUnitSetNextCut = [](i32) { return StopAllUnitSetNextCut(); };
}
