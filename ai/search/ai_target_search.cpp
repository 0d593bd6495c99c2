// The searches for an enemy to attack: candidates from the map's square
// around the unit, filtered by alliance and state, ranked by priority and
// then distance.
#include <cmath>

#include "ai/search/ai_targets.h"
#include "core/object/k2object.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {
constexpr i32 SEARCH_ORDER_ATTACK = 2000;

constexpr i32 SEARCH_ATTACKS_ALL = 0x1;
constexpr i32 SEARCH_ATTACKS_ALLIES = 0x8;
constexpr i32 SEARCH_HELD = 0x80;
constexpr i32 SEARCH_HOLDS = 0x8000;
constexpr i32 SEARCH_ORDERS_LOCKED = 0x800;
constexpr i32 BEST_DISTANCE_SLACK = 100;

// One array for every search: a search finishes with it before another
// begins, none calls another.
K2Object* Search_Candidates[AI_CANDIDATES_MAX];

// The candidates around s within r, in the map's order.
i32 Collect_Around(K2Object* s, i32 r) {
    if (!CurrentMap) return 0;
    i16 p[3];
    s->GetPosition(p);
    i32 n = 0;
    CurrentMap->CollectUnitsInRect(Pack_XY(p[0] - r, p[1] - r), Pack_XY(p[0] + r, p[1] + r),
                                   Search_Candidates, AI_CANDIDATES_MAX, &n);
    return n;
}

bool Passes_Alliance(K2Object* s, K2Object* t) {
    if (s->TestEffect(SEARCH_ATTACKS_ALL, 0)) return true;
    const bool allied = Team_IsAllied(s->GetTeam(), t->GetTeam()) != 0;
    return s->TestEffect(SEARCH_ATTACKS_ALLIES, 0) ? allied : !allied;
}

// The distance of a candidate that passes the shared filter, or a negative
// value for one that does not.
float Candidate_Distance(K2Object* s, K2Object* t, i32 r) {
    if (t == s || !Passes_Alliance(s, t)) return -1.0f;
    if (t->GetLifeState() == LIFE_DEAD || (t->IsLoaded() && !t->IsRiding()) || t->IsDormant() ||
        t->IsCloaked())
        return -1.0f;
    const float d = AI_FlatDistance(s, t);
    if (d > static_cast<float>(r) || !s->CanAttack(SEARCH_ORDER_ATTACK, t, 0)) return -1.0f;
    return d;
}

bool Search_Refused(K2Object* s) {
    return !s || s->TestEffect(0, SEARCH_HELD | SEARCH_HOLDS | SEARCH_ORDERS_LOCKED);
}

// The ranking both searches share within their near range.
struct Ranking {
    K2Object* best = nullptr;
    i32 priority = 0;
    i32 distance = 0;
    void Offer(K2Object* unit, K2Object* t, float d) {
        const i32 p = AI_TargetPriority(unit, t);
        if (p < priority) return;
        if (p == priority && !(d < static_cast<float>(distance))) return;
        Take(t, d);
        priority = p;
    }
    void Take(K2Object* t, float d) {
        best = t;
        distance = static_cast<i32>(d);
    }
};

}  // namespace

i32 AI_TargetPriority(K2Object* unit, K2Object* target) {
    if (!unit || !target) return 0;
    if (target->CanAttack(SEARCH_ORDER_ATTACK, unit, 0)) return 2;
    return target->IsUnit() && !target->IsStructure() ? 1 : 0;
}

K2Object* AI_FindTargetFor(K2Object* unit, i32 radius) {
    if (Search_Refused(unit)) return nullptr;
    Ranking rank;
    rank.distance = radius + BEST_DISTANCE_SLACK;
    const i32 n = Collect_Around(unit, radius);
    for (i32 i = 0; i < n; ++i) {
        K2Object* t = Search_Candidates[i];
        const float d = Candidate_Distance(unit, t, radius);
        if (d >= 0.0f) rank.Offer(unit, t, d);
    }
    return rank.best;
}

K2Object* AI_FindTargetInRange(K2Object* unit, i32 nearRange, i32 farRange) {
    if (Search_Refused(unit)) return nullptr;
    Ranking rank;
    rank.distance = farRange + BEST_DISTANCE_SLACK;
    const i32 n = Collect_Around(unit, farRange);
    for (i32 i = 0; i < n; ++i) {
        K2Object* t = Search_Candidates[i];
        const float d = Candidate_Distance(unit, t, farRange);
        if (d < 0.0f) continue;
        if (d <= static_cast<float>(nearRange))
            rank.Offer(unit, t, d);
        else if (d < static_cast<float>(rank.distance) && !t->IsStructure())
            rank.Take(t, d);
    }
    return rank.best;
}

float AI_FlatDistance(K2Object* a, K2Object* b) {
    i16 pa[3];
    i16 pb[3];
    a->GetPosition(pa);
    b->GetPosition(pb);
    const float dx = static_cast<float>(pa[0] - pb[0]);
    const float dy = static_cast<float>(pa[1] - pb[1]);
    return std::sqrt(dx * dx + dy * dy);
}
