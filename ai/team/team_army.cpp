// The two duel outcomes that act on a team's army: the penalty of a refused
// duel, weighed by the two sides' heroes, and the surrender of the loser's
// units to the winner.
#include "ai/team/team.h"
#include "ai/team/team_outcome.h"
#include "ai/team/unit_run.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

constexpr i32 ARMY_HEROES = 20;
constexpr i32 CMD_DUEL_REFUSED = 2006;
constexpr i32 NO_PENALTY = 3;
constexpr i32 SURRENDER_MAX = 50;
constexpr i64 SURRENDER_STOP_SUM = 1000;
constexpr u32 SURRENDER_RELEASE_SITE = 99995888;

// A magic hero weighs 1, any other 2.
i32 Weight(K2Object* const* heroes, i32 n) {
    i32 w = 0;
    for (i32 i = 0; i < n; ++i) w += IsMagicHeroKind(heroes[i]->ID()) ? 1 : 2;
    return w;
}

i64 Unit_Cost(K2Object* unit) {
    const ObjectDef* d = unit->GetDefinition();
    return d ? static_cast<i64>(d->GetKiCost()) + d->GetOreCost() + d->GetFoodCost() : 0;
}

}  // namespace

i32 TeamRecord::CollectHeroes(K2Object** out, i32* count, i32 capacity) const {
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        if (n >= capacity) return true;
        if (node->unit->IsHero()) out[n++] = node->unit;
        return false;
    });
    if (count) *count = n;
    return n;
}

i32 TeamRecord::DamageUnitsByArmyRatio(i32 other) {
    const TeamRecord* rival = Team_At(other);
    if (!rival) return 0;
    K2Object* own[ARMY_HEROES];
    K2Object* theirs[ARMY_HEROES];
    const i32 n = CollectHeroes(own, nullptr, ARMY_HEROES);
    const i32 m = rival->CollectHeroes(theirs, nullptr, ARMY_HEROES);
    if (n == 0 || m == 0) return 0;
    // The loss in tenths of the current hit points: 3, or 1 for the weaker side.
    const i64 tenths = Weight(own, n) < Weight(theirs, m) ? 1 : 3;
    for (i32 i = 0; i < n; ++i) {
        K2Object* u = own[i];
        if (u->IsStructure()) continue;
        const i64 hp = u->GetHP();
        const i64 max = u->GetMaxHP();
        if (hp * 10 < max * 7) continue;
        u->ChangeHP(static_cast<i32>(-(hp * tenths / 10)));
        const i64 floor = max * 7 / 10;
        if (u->GetHP() < floor) u->ChangeHP(static_cast<i32>(floor - u->GetHP()));
    }
    return 1;
}

void TeamRecord::SurrenderUnits(u32 position, i32 z, i32 newTeam) {
    // Taken by instance index: a destroyed unit may take others with it.
    i32 taken[SURRENDER_MAX];
    i32 n = 0;
    i64 running = 0;
    i64 stopSum = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        if (u->IsStructure() || u->IsHero()) return false;
        taken[n++] = u->InstanceIndex();
        running += Unit_Cost(u);
        stopSum += running;
        return n == SURRENDER_MAX || stopSum > SURRENDER_STOP_SUM;
    });
    for (i32 i = 0; i < n; ++i) {
        K2Object* u = Index2Ptr(taken[i]);
        if (!u || u->GetTeam() != teamNumber) continue;
        const i32 id = u->ID();
        u->Destroy();
        u->Release(0, SURRENDER_RELEASE_SITE);
        MapPos place{};
        if (Map_FindPlaceNear(position, static_cast<i16>(z), id, &place, 0))
            CreateUnit(-1, id, place.xy, place.z, newTeam);
    }
}

i32 Team_RunArmyCommand(i32 machine, const Cmd* c) {
    if (c->code != CMD_DUEL_REFUSED) return 0;
    TeamRecord* refusing = Team_At(machine);
    if (refusing && c->param1 != NO_PENALTY) refusing->DamageUnitsByArmyRatio(c->unit);
    return 1;
}
