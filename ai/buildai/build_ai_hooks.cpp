// The planner's one hook and its run: which team plans on which event.
#include "ai/buildai/build_ai_hooks.h"

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/listen/ai_issue_command.h"
#include "ai/team/team.h"
#include "ai/team/team_events.h"
#include "ai/tribe/team_tribe.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/unit/unit_hooks.h"

// Turns game events into planning for the computer teams. BuildAI_Init registers one hook, and
// BuildAI_OnEvent sorts what arrives: a created unit or finished upgrade plans the team it
// concerns at once, a refusal at the unit limit orders a centre or housing, and other kinds plan
// the enabled teams in turn. These calls go through the table below, so replacing its entries
// redirects them. The remaining functions look up teams and objects and build the orders that
// callbacks give.
BuildAIEventCalls BuildAI_Event_Calls = {BuildAI_PlanTeam, BuildAI_Make};

namespace {

constexpr i32 HOOK_PERIOD_SECONDS = 1;
constexpr i32 HOOK_REGISTER_FAILED = 273672;

// The centre first: without it nothing else can be made; with it, the
// housing the refused unit needs, unless one is already coming.
void Hook_Unit_Limit_Reached(const GmEvent* event, TeamRecord* team) {
    i32 wanted = TeamTribe_BaseType(team->tribe);
    if (team->CountAllUnits(wanted) > 0) {
        // For this event the unit field is used as a type id and not as an instance index; the
        // value field holds the team index.
        wanted = TeamTribe_UnitType(team->tribe, event->unit);
        if (team->CountOwnUnitsOfType(wanted) > 0 || team->SumUnitValue(wanted) > 0) return;
    }
    i32 extra = 0;
    BuildAI_Event_Calls.make(wanted, event->value, team, 0, team, &extra);
}

void Hook_Plan_Enabled_Teams() {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* team = BuildAI_ComputerTeam(i);
        // The enabled flag and the unit count are tested on this path only; a created unit or
        // finished upgrade plans its team without them.
        if (team && team->plannerEnabled && team->count > 0) BuildAI_Event_Calls.planTeam(team);
    }
}

}  // namespace

TeamRecord* BuildAI_ComputerTeam(i32 teamIndex) {
    TeamRecord* team = Team_At(teamIndex);
    return team && team->isComputer && team->tribe != TEAM_KIND_NEUTRAL ? team : nullptr;
}

K2Object* BuildAI_Object(i32 index) {
    return index >= 0 && index < _gMaxInstances ? InstTbl[index] : nullptr;
}

Cmd BuildAI_Cmd(K2Object* unit, i32 code, i32 team, i32 param1) {
    Cmd c = AI_UnitOrder(code, team, unit);
    c.param1 = param1;
    return c;
}

i32 BuildAI_Order(K2Object* unit, i32 code, i32 team, i32 param1, i32 x, i32 y, i32 z) {
    Cmd c = BuildAI_Cmd(unit, code, team, param1);
    // Coordinates are narrowed to 16 bits, so callers must pass values that fit.
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(z);
    return unit->SetCmd(&c);
}

i32 BuildAI_Init() {
    // Built once per program run; the manager keeps its own copy of each
    // registration.
    static const GmAI hook(BUILD_AI_HOOK_KINDS, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent,
                           HOOK_PERIOD_SECONDS, GM_AI_NONZERO, 1, -1, 1, 0, 0);
    if (!RegisterGmAI(&hook))
        Report_System_Error(HOOK_REGISTER_FAILED, "%s, %d\n", "BuildAI", __LINE__);
    return 1;
}

void BuildAI_OnEvent(const GmEvent* event, GmAI*) {
    switch (event->kind) {
        case GM_EVENT_UNIT_CREATED:
        case GM_EVENT_UPGRADE_DONE:
            if (TeamRecord* team = BuildAI_ComputerTeam(event->value))
                BuildAI_Event_Calls.planTeam(team);
            return;
        case GM_EVENT_UNIT_LIMIT:
            if (TeamRecord* team = BuildAI_ComputerTeam(event->value))
                Hook_Unit_Limit_Reached(event, team);
            return;
        default:
            Hook_Plan_Enabled_Teams();
            return;
    }
}
