#include "ai/team/team_events.h"

#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_tech.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/events/map_events.h"
#include "world/fog/fog_grid.h"

i32 TeamRecord::ProcessGmEvent(const GmEvent* e) {
    // Researches and upgrades move the technology table.
    Team_ProcessTechEvent(this, e);
    const bool leaves = e->kind == GM_EVENT_DESTROYED || e->kind == GM_EVENT_LEAVING;
    if (e->kind != GM_EVENT_JOINED && !leaves) return 1;
    if (Fog_Grid) Fog_Grid->OnUnitEvent(e);
    K2Object* unit = Index2Ptr(e->unit);
    if (!unit) return 1;
    auto* group = static_cast<Group*>(unit->GetGroupInfo());
    if (e->kind == GM_EVENT_JOINED) {
        // A unit is in one group at most, of the team that announced it
        // last: announced twice it stays, still held by its old team (a
        // change of team announced before the leaving) it moves.
        if (group && group->GetTeam() == this) return 1;
        if (group) group->RemoveUnit(unit);
        AddUnitToNearestBase(unit);
        return 1;
    }
    const bool ours = unit->GetTeam() == teamNumber;
    if (ours && unit->IsStructure() && !unit->IsBuilt()) return 1;
    if (!group && ours)
        Report_System_Error(1020305, "Can't Find GroupPtr from Unit - Team::ProcessGmEvent");
    // A unit that has already changed team still leaves this team's group.
    if (group && group->GetTeam() == this) group->RemoveUnit(unit);
    return 1;
}

i32 PostGmEvent_To_Team(const GmEvent* event) {
    if (event->kind == GM_EVENT_TICK) return 1;
    TeamRecord* team = Team_At(event->value);
    if (!team) return 1;
    team->ProcessGmEvent(event);
    if (Team_Hooks.processGmEvent) Team_Hooks.processGmEvent(team, event);
    return 1;
}
