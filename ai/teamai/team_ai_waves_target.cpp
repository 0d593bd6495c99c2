// Choosing a wave's target: the enemy bases, the weakest of them, and the
// measure of the wave against it.
#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai_waves.h"
#include "core/object/k2object.h"

namespace {

constexpr i32 TARGET_BASES_MAX = 30;
constexpr double MANA_SHARE = 0.8;

}  // namespace

// A team allied with the other one way only is no enemy either: a wave
// never targets a team that counts itself its ally.
void TeamAI_CollectEnemyBases(TeamRecord* team, Base** out, i32 max, i32* count) {
    i32 n = 0;
    for (i32 i = 0; i < MAX_TEAMS && n < max; ++i) {
        TeamRecord* t = Team_At(i);
        if (!t || t == team || team->IsAllyOf(t->teamNumber) || t->IsAllyOf(team->teamNumber))
            continue;
        for (Base* b : t->bases)
            if (b && n < max) out[n++] = b;
    }
    *count = n;
}

Base* TeamAI_FindWeakestEnemyBase(TeamRecord* team, i32 useFirst, i32 useSecond, i32* first,
                                  i32* second) {
    Base* bases[TARGET_BASES_MAX];
    i32 n = 0;
    TeamAI_CollectEnemyBases(team, bases, TARGET_BASES_MAX, &n);
    Base* weakest = nullptr;
    i32 weakestValue = 0;
    for (i32 i = 0; i < n; ++i) {
        Base* b = bases[i];
        if (b->count == 0) continue;
        i32 a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        b->GetCombatValueByClass(&a1, &a2, &b1, &b2);
        const i32 f = a1 + b1;
        const i32 s = a2 + b2;
        const i32 value = (useFirst ? f : 0) + (useSecond ? s : 0);
        if (!weakest || value < weakestValue) {
            weakest = b;
            weakestValue = value;
            *first = f;
            *second = s;
        }
    }
    return weakest;
}

Base* TeamAI_PickTarget(TeamRecord* team, CmdGroup* const* groups, i32 n, i32* stronger) {
    i32 first = 0, second = 0;
    Base* target = TeamAI_FindWeakestEnemyBase(team, 1, 1, &first, &second);
    i64 own = 0;
    for (i32 i = 0; i < n; ++i) {
        i32 f = 0, s = 0;
        groups[i]->SumCombatValue(&f, &s);
        own += static_cast<i64>(f) + s;
    }
    *stronger = own >= static_cast<i64>(first) + second ? 1 : 0;
    return target;
}

i32 AI_HasMana80(K2Object* unit) {
    return unit->GetMP() >= MANA_SHARE * unit->GetMaxMP() ? 1 : 0;
}
