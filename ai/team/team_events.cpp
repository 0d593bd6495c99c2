#include "ai/team/team_events.h"

#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_tech.h"
#include "ai/team/unit_run.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/events/map_events.h"
#include "world/fog/fog_grid.h"

namespace {

constexpr i32 FLAG_HERO = 0x800;
constexpr i32 FLAG_PRODUCER = 4;
constexpr i32 FLAG_BUILD_CENTRE = 0x10000;
constexpr i32 KIND_MCC = 1127;
constexpr i32 KIND_WATCHTOWER = 1517;
constexpr i32 ORDER_IDLE_EXEMPT = 4006;
constexpr i32 DEFEAT_DELAY = 90;

void Fog_Event(const GmEvent* e) {
    if (Fog_Grid) Fog_Grid->OnUnitEvent(e);
}

void MiniMap_Event(const GmEvent* e) {
    if (Team_Hooks.miniMapEvent) Team_Hooks.miniMapEvent(e);
}

i32 Count_Flagged(const UnitContainer* c, i32 flag) {
    i32 n = 0;
    Walk_Run(c, NULL_IN_RUN, [&](UnitNode* node) {
        n += (node->unit->GetFlags() & flag) ? 1 : 0;
        return false;
    });
    return n;
}

}  // namespace

// A unit is in one group at most, of the team that announced it last:
// announced twice it stays, still held by its old team (a change of team
// announced before the leaving) it moves.
void TeamRecord::Unit_Joined(const GmEvent* e) {
    Fog_Event(e);
    if (K2Object* unit = Index2Ptr(e->unit)) {
        auto* group = static_cast<Group*>(unit->GetGroupInfo());
        if (!group || group->GetTeam() != this) {
            if (group) group->RemoveUnit(unit);
            AddUnitToNearestBase(unit);
            if ((unit->GetFlags() & FLAG_BUILD_CENTRE) && Team_Hooks.addBuildingToBase)
                Team_Hooks.addBuildingToBase(this, unit);
        }
        if (unit->IsStructure()) hasHadStructure = 1;
    }
    MiniMap_Event(e);
}

void TeamRecord::Unit_Left(const GmEvent* e) {
    Fog_Event(e);
    MiniMap_Event(e);
    if (K2Object* unit = Index2Ptr(e->unit)) {
        auto* group = static_cast<Group*>(unit->GetGroupInfo());
        const bool ours = unit->GetTeam() == teamNumber;
        // A structure of this team still being built is in no group.
        const bool grouped = !ours || !unit->IsStructure() || unit->IsBuilt();
        if (ours && grouped && !group)
            Report_System_Error(1020305, "Can't Find GroupPtr from Unit - Team::ProcessGmEvent");
        // A unit that has already changed team still leaves this team's group.
        if (grouped && group && group->GetTeam() == this) group->RemoveUnit(unit);
    }
    // The units of a team out of play, and the neutral team's, die unheeded.
    if (outOfPlay || tribe == TEAM_KIND_NEUTRAL) return;
    const i32 producers = Count_Flagged(this, FLAG_HERO) + Count_Flagged(this, FLAG_PRODUCER) +
                          UnitContainer::CountType(KIND_MCC);
    if ((producers == 0 && hasHadStructure) || count == 0) SetDefeated(DEFEAT_DELAY, 0);
}

// An idle unit's group may give it work; structures stay out, but for the
// watchtower.
void TeamRecord::Unit_Idle(const GmEvent* e) {
    K2Object* unit = Index2Ptr(e->unit);
    auto* group = unit ? static_cast<Group*>(unit->GetGroupInfo()) : nullptr;
    if (group && (!unit->IsStructure() || unit->ID() == KIND_WATCHTOWER) &&
        e->other != ORDER_IDLE_EXEMPT)
        group->OnUnitIdle(unit);
    MiniMap_Event(e);
}

i32 TeamRecord::ProcessGmEvent(const GmEvent* e) {
    switch (e->kind) {
        case GM_EVENT_JOINED:
            Unit_Joined(e);
            break;
        case GM_EVENT_DESTROYED:
        case GM_EVENT_LEAVING:
            Unit_Left(e);
            break;
        case GM_EVENT_TECH_FINISHED:
            MiniMap_Event(e);
            Team_ProcessTechEvent(this, e);
            break;
        case GM_EVENT_UNIT_IDLE:
            Unit_Idle(e);
            break;
        default:
            // Researches and upgrades that start or end.
            Team_ProcessTechEvent(this, e);
            break;
    }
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
