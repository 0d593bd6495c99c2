#include "ai/team/team_events.h"

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "world/events/map_events.h"
#include "world/fog/fog_grid.h"

namespace {

void Follow_Unit_List(TeamRecord* team, const GmEvent* e) {
    K2Object* unit = Index2Ptr(e->unit);
    if (!unit) return;
    if (e->kind == GM_EVENT_JOINED)
        team->AddUnit(unit);
    else if (e->kind == GM_EVENT_DESTROYED || e->kind == GM_EVENT_LEAVING)
        team->RemoveUnit(unit);
}

}  // namespace

i32 PostGmEvent_To_Team(const GmEvent* event) {
    if (event->kind == GM_EVENT_TICK) return 1;
    TeamRecord* team = Team_At(event->value);
    if (!team) return 1;
    Follow_Unit_List(team, event);
    if (Fog_Grid && (event->kind == GM_EVENT_JOINED || event->kind == GM_EVENT_DESTROYED ||
                     event->kind == GM_EVENT_LEAVING))
        Fog_Grid->OnUnitEvent(event);
    if (Team_Hooks.processGmEvent) Team_Hooks.processGmEvent(team, event);
    return 1;
}

i32 GmAIManager_Init(i32 loading) {
    if (loading) return 1;
    return AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15) ? 1 : 0;
}
