// The planner's further callbacks that a hook may name by id: the test for
// spare units, the draw of group-AI groups for a base, the counter-attack of
// a base's units and the workers' reaction to the start and to new workers.
#include "ai/buildai/build_ai_hooks.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai.h"
#include "ai/groupai/group_ai.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_events.h"
#include "ai/team/unit_run.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "world/events/map_events.h"

namespace {

constexpr i32 CB_GATHERER = 1080;
constexpr i32 CB_GUARD_POST = 1517;  // the one structure that joins a counter-attack
constexpr i32 CB_STAYS_HOME = 1136;
constexpr i32 CB_SPARE_UNITS = 35;
constexpr i32 CB_GM_EVENT_UNIT_HIT = 6;
// A gatherer the team has enough of goes to ki below this count, to a
// village below the next.
constexpr i32 CB_KI_GATHERERS = 15;
constexpr i32 CB_VILLAGE_GATHERERS = 16;
constexpr i32 CB_STEP_ASIDE = 10;

struct CbGroupDraw {
    i32 modulus;
    i32 more;  // the pool must hold more than this many of the counted types
    i32 counted[7];
    i32 countedTypes;
    i32 types[5];
    i32 n;
};

constexpr CbGroupDraw CB_GROUP_DRAWS[] = {
    {4, 2, {1051, 1002}, 2, {1051, 1051, 1002}, 3},
    {4, 2, {1112}, 1, {1112, 1112, 1112, 1112}, 4},
    {3, 2, {1121, 1120, 1115, 1054, 1052}, 5, {1120, 1052, 1054, 1115, 1121}, 5},
    {2, 3, {1048, 1045, 1042, 1036, 1033, 1030, 1027}, 7, {1027, 1030, 1033, 1036}, 4},
};

i32 Cb_Count_Types(const UnitContainer* pool, const i32* types, i32 n) {
    i32 sum = 0;
    for (i32 i = 0; pool && i < n; ++i) sum += pool->CountType(types[i]);
    return sum;
}

// Workers stay at their work, and structures but the guard post stay put.
bool Cb_Joins_Counter_Attack(K2Object* unit) {
    return unit->ID() != CB_GATHERER && (!unit->IsStructure() || unit->ID() == CB_GUARD_POST);
}

// The base whose flag byte marks it for counter-attacks, above the unit's group.
Group* Cb_Counter_Attack_Group(K2Object* unit) {
    auto* group = static_cast<Group*>(unit->GetGroupInfo());
    if (!group || !group->parent) return nullptr;
    return static_cast<Base*>(group->parent)->reservedFlag == 1 ? group : nullptr;
}

void Cb_Attack_With(const UnitContainer* group, i32 team, i32 attacker) {
    if (!group) return;
    Walk_Run(group, NULL_IN_RUN, [&](UnitNode* n) {
        if (Cb_Joins_Counter_Attack(n->unit))
            BuildAI_Order(n->unit, BUILD_AI_ATTACK, team, attacker);
        return false;
    });
}

void Cb_Defend_Base(const GmEvent* event, K2Object* unit, Group* group) {
    TeamRecord* team = group->GetTeam();
    Base* base = team ? team->bases[0] : nullptr;
    K2Object* attacker = BuildAI_Object(event->other);
    if (!base || !attacker || !Rect_HasPoint(base->area[0], base->area[1], Unit_Point(unit)))
        return;
    const i32 side = unit->GetTeam();
    if (attacker->GetTeam() == side) return;
    Cb_Attack_With(base->mainGroup, side, event->other);
    Cb_Attack_With(team->poolGroup, side, event->other);
}

void Cb_Send_To_Ki(K2Object* unit, i32 team) {
    if (K2Object* site = TeamRecord::FindNearestKiSite(unit, 0))
        BuildAI_Order(unit, BUILD_AI_GATHER_KI, team, site->InstanceIndex());
}

// A new gatherer goes to ki, a village or ore, whichever the team still
// wants and finds; with none of them it steps aside.
void Cb_Put_To_Work(K2Object* unit, const TeamRecord* team, i32 t) {
    const i32 n = team->CountType(CB_GATHERER);
    K2Object* site = n < CB_KI_GATHERERS ? TeamRecord::FindNearestKiSite(unit, 0) : nullptr;
    if (site) {
        BuildAI_Order(unit, BUILD_AI_GATHER_KI, t, site->InstanceIndex());
        return;
    }
    site = n < CB_VILLAGE_GATHERERS ? TeamRecord::FindVillageNearUnit(unit) : nullptr;
    if (site) {
        BuildAI_Order(unit, BUILD_AI_WORK_VILLAGE, t, site->InstanceIndex());
        return;
    }
    if ((site = TeamRecord::FindNearestOreSite(unit, 0))) {
        BuildAI_Order(unit, BUILD_AI_GATHER_ORE, t, site->InstanceIndex());
        return;
    }
    i16 at[3];
    unit->GetPosition(at);
    Cmd c = BuildAI_Cmd(unit, BUILD_AI_PATROL, t, at[0]);
    c.param2 = at[1];
    c.param3 = at[2];
    c.x = static_cast<i16>(at[0] + CB_STEP_ASIDE);
    c.y = static_cast<i16>(at[1] + CB_STEP_ASIDE);
    c.z = at[2];
    unit->SetCmd(&c);
}

}  // namespace

i32 BuildAI_HasSpareUnits(const GmEvent*, GmAI* hook) {
    const TeamRecord* team = Team_At(hook->parameter1);
    return team && team->count - team->CountType(CB_GATHERER) > CB_SPARE_UNITS ? 1 : 0;
}

void BuildAI_RegisterGroupAIs(const GmEvent*, GmAI* hook) {
    const TeamRecord* team = Team_At(hook->parameter1);
    const i32 slot = hook->parameter2;
    Base* base = team && slot >= 0 && slot < TEAM_BASES ? team->bases[slot] : nullptr;
    const Group* pool = team ? team->poolGroup : nullptr;
    // Every draw is made, whatever the team holds: the sequence stays the
    // same on every machine.
    for (const CbGroupDraw& d : CB_GROUP_DRAWS) {
        const bool drawn = GameRandom() % d.modulus == 1;
        if (drawn && base && Cb_Count_Types(pool, d.counted, d.countedTypes) > d.more)
            RegisterGroupAI(base, d.types, d.n, GROUP_AI_ACTIVE);
    }
}

void BuildAI_CounterAttack(const GmEvent* event, GmAI* hook) {
    K2Object* unit = BuildAI_Object(event->unit);
    if (!unit) return;
    Group* group = Cb_Counter_Attack_Group(unit);
    if (!group) return;
    if (event->kind == GM_EVENT_JOINED) {
        if (unit->ID() != CB_STAYS_HOME && unit->GetTeam() == hook->parameter1 &&
            Cb_Joins_Counter_Attack(unit))
            BuildAI_Order(unit, BUILD_AI_GUARD, hook->parameter1, 0);
    } else if (event->kind == CB_GM_EVENT_UNIT_HIT) {
        Cb_Defend_Base(event, unit, group);
    }
}

void BuildAI_Reaction(const GmEvent* event, GmAI* hook) {
    const i32 t = hook->parameter1;
    const TeamRecord* team = Team_At(t);
    if (event->kind == GM_EVENT_TICK) {
        if (team && team->poolGroup)
            Walk_Run(team->poolGroup, NULL_IN_RUN, [&](UnitNode* n) {
                if (n->unit->ID() == CB_GATHERER) Cb_Send_To_Ki(n->unit, t);
                return false;
            });
        // The start's work is given once: the hook stops taking ticks.
        hook->kindMask ^= 1u;
        return;
    }
    if (event->kind != GM_EVENT_JOINED || !team) return;
    K2Object* unit = BuildAI_Object(event->unit);
    if (unit && unit->ID() == CB_GATHERER && unit->GetTeam() == t) Cb_Put_To_Work(unit, team, t);
}
