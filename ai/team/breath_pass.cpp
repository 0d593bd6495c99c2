/*
 * Runs as a repeating scheduler task that walks the unit nodes of each existing team, checks the
 * list as it goes and lets the units breathe. Units whose Breathe reports harm are only collected
 * during the walk and lose one HP after it. Breath_Task holds the running task, so a start expects
 * it to be null and a stop expects it to be set. The install step must come first, because the
 * battle reaches the start and stop calls through the shell hooks.
 */
#include "ai/team/breath_pass.h"

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 JOB_BREATH = 9015;
constexpr u32 BREATH_PERIOD = 30;

Task* Breath_Task;

i32 Breath_Job(Task* task) {
    if (!Breath_Process()) Report_System_Error(2053607, "Breath::Process failed\n");
    // Added to the old due time, not to the current one, so a late run does not shift the 30 tick
    // rhythm.
    task->due += BREATH_PERIOD;
    return 1;
}

void Check_Team_Of(K2Object* unit) {
    const i32 t = unit->GetTeam();
    if (t >= MAX_TEAMS)
        Report_System_Error(7124, "INVALID TEAM ID[%d] in Breath::Process[%d][%d]\n", t, unit->ID(),
                            unit->InstanceIndex());
    if (!Team_At(t))
        Report_System_Error(7123, "INVALID TEAM[%d] in Breath::Process[%d]\n", t, unit->ID());
}

void Breathe_Team(const TeamRecord& team, i32 t) {
    Unit* hurt[BREATH_HURT_MAX];
    i32 hurtCount = 0;
    UnitNode* node = team.firstNode;
    // The count ends the walk, since the next pointer of a run's last node may lead on into
    // another run. A null before the count is reached means a broken list.
    for (i32 i = 0; i < team.count; ++i, node = node->next) {
        if (!node) Report_System_Error(2053604, "Breath::Process: no node %d, %d\n", t, i);
        K2Object* o = node->unit;
        if (!o) Report_System_Error(2053605, "Breath::Process: no unit %d, %d\n", t, i);
        if (o->GetLifeState() == LIFE_DEAD)
            Report_System_Error(2053606, "Breath::Process: dead unit %d, %d, %d\n", t, i, o->ID());
        // These units skip both the team check and the breathing, but a dead one has already been
        // fatal above.
        if (o->IsKiSite() || o->IsUnkillable()) continue;
        Check_Team_Of(o);
        auto* unit = dynamic_cast<Unit*>(o);
        // Breathe comes before the test for room, so units past the 300th harmed one still breathe
        // and are only spared the HP loss of this pass.
        if (unit && unit->Breathe() && hurtCount < BREATH_HURT_MAX) hurt[hurtCount++] = unit;
    }
    // Losing HP can kill, and a dying unit leaves its group, which deletes its node. Doing this
    // inside the walk could free the node the loop stands on.
    for (i32 i = 0; i < hurtCount; ++i) hurt[i]->ChangeHP(-1);
}

}  // namespace

i32 Breath_Process() {
    if (Team_Hooks.miniMapUpdate) Team_Hooks.miniMapUpdate();
    for (i32 t = 0; t < MAX_TEAMS; ++t)
        if (const TeamRecord* team = Team_At(t)) Breathe_Team(*team, t);
    return 1;
}

i32 StartBreathProcess(i32 loading) {
    if (loading) return 1;
    if (Breath_Task) Report_System_Error(2053608, "StartBreathProcess: already running\n");
    Breath_Task = AddTask(Breath_Job, nullptr, nullptr, BREATH_PERIOD);
    if (!Breath_Task) Report_System_Error(2053609, "StartBreathProcess: no task\n");
    return 1;
}

i32 StopBreathProcess() {
    if (!Breath_Task) Report_System_Error(2053610, "StopBreathProcess: not running\n");
    RemoveTask(Breath_Task);
    Breath_Task = nullptr;
    return 1;
}

void Install_Breath_Pass() {
    Register_Job(JOB_BREATH, Breath_Job);
    Register_Global_Task(GLOBAL_TASK_BREATH, &Breath_Task, Breath_Job);
    Shell_Hooks.StartBreathProcess = StartBreathProcess;
    Shell_Hooks.StopBreathProcess = [](i32) { return StopBreathProcess(); };
}
