// The team-AI hook: what a computer team does when one of its units joins
// it, is hit or becomes idle, and when it opens a base.
#include "ai/teamai/team_ai.h"

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/search/team_queries.h"
#include "ai/team/base.h"
#include "ai/team/group.h"
#include "ai/team/team.h"
#include "ai/team/team_events.h"
#include "ai/teamai/team_ai_orders.h"
#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 GM_EVENT_UNIT_HIT = 6;
// Kind k takes bit k - 1 of TEAM_AI_KINDS: 19 is 0x40000 and 6 is 0x20. A further kind needs its
// bit there and a case in TeamAI_HandleEvent.
constexpr i32 GM_EVENT_BASE_OPENED = 19;
// Kinds 2, 6, 15 and 19.
constexpr u32 TEAM_AI_KINDS = 0x44022;
constexpr i32 TEAM_AI_PERIOD = 5;
constexpr i32 TEAM_AI_HOOK_FAILED = 27363432;
constexpr i32 TEAM_AI_BAD_BASE_EVENT = 387236;

// An index outside the instance table becomes null. For the other party of a hit that is harmless,
// since TeamAI_OnAttacked returns on a null attacker.
K2Object* Event_Object(i32 index) {
    return index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
}

// A worker that no command group holds.
bool Free_Worker(K2Object* unit) {
    if (!TeamAI_IsWorker(unit)) return false;
    const auto* group = static_cast<const Group*>(unit->GetGroupInfo());
    return group && group->priority == 0;
}

// A hit is answered and returns early, so being hit does not give a worker a new job here. Joined
// and idle units both reach the worker test at the end.
i32 Unit_Event(const GmEvent* event) {
    K2Object* unit = Event_Object(event->unit);
    if (!unit) return 0;
    TeamRecord* team = Team_At(unit->GetTeam());
    if (!TeamAI_IsComputerTeam(team)) return 0;
    if (event->kind == GM_EVENT_UNIT_HIT) {
        TeamAI_OnAttacked(team, unit, Event_Object(event->other));
        return 1;
    }
    if (event->kind == GM_EVENT_JOINED && unit->IsStructure())
        AI_GrantFreeResearch(team->teamNumber, unit->ID());
    if (Free_Worker(unit)) TeamAI_AssignWorker(team, unit, TEAM_AI_JOB_DECIDE);
    return 1;
}

// The event's fields change meaning for this kind: value is the team index and unit is a slot in
// the team's base table, not an instance index.
i32 Base_Event(const GmEvent* event) {
    TeamRecord* team = Team_At(event->value);
    if (!team) Report_System_Error(TEAM_AI_BAD_BASE_EVENT, "Invalid Team ID(%d)\n", event->value);
    const i32 slot = event->unit;
    Base* base = slot >= 0 && slot < TEAM_BASES ? team->bases[slot] : nullptr;
    if (!base) Report_System_Error(TEAM_AI_BAD_BASE_EVENT, "Invalid Base Index(%d)\n", slot);
    TeamAI_OnBaseCreated(base);
    // TeamAI_OnBaseCreated runs for any team's base, but only a computer team's base is told to
    // keep its garrison.
    if (TeamAI_IsComputerTeam(team)) base->keepGarrison = 1;
    return 1;
}

}  // namespace

void TeamAI_Init() {
    // Static, so the hook whose address is registered outlives this call.
    static const GmAI hook(TEAM_AI_KINDS, GM_AI_PRIORITY, AlwaysTrue, TeamAI_OnEvent,
                           TEAM_AI_PERIOD, GM_AI_NONZERO, 1, -1, 1, 0, 0);
    if (!RegisterGmAI(&hook))
        Report_System_Error(TEAM_AI_HOOK_FAILED, "Error at %s, %d\n", "TeamAI", __LINE__);
}

i32 TeamAI_HandleEvent(const GmEvent* event) {
    switch (event->kind) {
        case GM_EVENT_JOINED:
        case GM_EVENT_UNIT_HIT:
        case GM_EVENT_UNIT_IDLE:
            return Unit_Event(event);
        case GM_EVENT_BASE_OPENED:
            return Base_Event(event);
        default:
            return 0;
    }
}

void TeamAI_OnEvent(const GmEvent* event, GmAI*) {
    TeamAI_HandleEvent(event);
}
