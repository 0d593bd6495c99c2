// The searches over a team's own unit list: the friend a healer treats and
// the random enemy team a group marches on.
#include "ai/search/ai_targets.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 HEAL_NOT_OWN = 0x1 | 0x8;
constexpr i32 HEAL_CONTROL = 0x80 | 0x8000;
constexpr i32 HEAL_UNDER_CONSTRUCTION = 0x1000;
constexpr i32 HEAL_BELOW_PERCENT = 50;
constexpr i32 RANDOM_ENEMY_SLOTS = 9;

}  // namespace

K2Object* AI_FindHealTarget(K2Object* unit, i32 range) {
    // A healer that is itself charmed or controlled treats nobody.
    if (!unit || unit->TestEffect(HEAL_NOT_OWN, HEAL_CONTROL)) return nullptr;
    const TeamRecord* team = Team_At(unit->GetTeam());
    if (!team) return nullptr;
    i16 at[3];
    unit->GetPosition(at);
    K2Object* best = nullptr;
    // The limit starts at 50 and the test is strict, so a friend at exactly 50 percent is passed
    // over; of 60, 45, 30 and 30 the first 30 is kept.
    i32 lowest = HEAL_BELOW_PERCENT;
    UnitNode* n = team->firstNode;
    for (i32 i = 0; i < team->count && n; ++i, n = n->next) {
        K2Object* f = n->unit;
        if (!f || f == unit || f->TestEffect(HEAL_NOT_OWN | HEAL_UNDER_CONSTRUCTION, 0) ||
            f->IsStructure())
            continue;
        i16 p[3];
        f->GetPosition(p);
        if (Distance_3D(at, p) > range) continue;
        const i32 health = f->GetHPPercent();
        if (health < lowest) {
            best = f;
            lowest = health;
        }
    }
    return best;
}

K2Object* AI_RandomEnemyUnit(K2Object* unit) {
    if (!unit) return nullptr;
    const i32 t = unit->GetTeam();
    const TeamRecord* own = Team_At(t);
    const TeamRecord* enemies[RANDOM_ENEMY_SLOTS];
    i32 count = 0;
    // Runs through the nine slots once, from the one after the unit's team round to its own: team
    // 7 looks at 8, 0, 1 and so on, with 7 last.
    for (i32 k = 1; k <= RANDOM_ENEMY_SLOTS; ++k) {
        const i32 slot = (t + k) % RANDOM_ENEMY_SLOTS;
        const TeamRecord* other = Team_At(slot);
        // Only teams with a first node are collected, so firstNode can be followed below without
        // another test.
        if (!other || other->count < 1 || !other->firstNode) continue;
        if (own && own->IsAllyOf(slot)) continue;
        enemies[count++] = other;
    }
    // Also keeps the modulo below from dividing by zero.
    if (count == 0) return nullptr;
    K2Object* first = enemies[GameRandom() % count]->firstNode->unit;
    if (!first || first->GetLifeState() == LIFE_DEAD)
        Report_System_Error(3242343, "AI_RandomEnemyUnit: a dead unit leads team list\n");
    return first;
}
