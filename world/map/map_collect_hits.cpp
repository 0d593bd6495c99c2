// The pick of a bouncing bullet: one unit around it, drawn at random from
// every candidate found.
#include <vector>

#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "world/map/map.h"
#include "world/map/map_walk.h"

namespace {
// A candidate is a unit whose team differs from the bullet's. Only the team number is compared, so
// an ally on another team still qualifies, unlike in CollectUnitsInRadius. Unit ids 1501 to 1999,
// 1131 and 1132 are never picked.
bool Bounce_Candidate(K2Object* o, K2Object* excluded, i32 team) {
    if (!o->IsUnit() || o == excluded) return false;
    const i32 id = o->ID();
    if ((id >= 1501 && id <= 1999) || id == 1131 || id == 1132) return false;
    return o->GetTeam() != team;
}
}  // namespace

i32 Map::CollectHitUnits(K2Object* bullet, K2Object* excluded, i32* index, i32 radius) {
    i16 p[3];
    bullet->GetPosition(p);
    const i32 left = p[0] - radius;
    const i32 right = p[0] + radius;
    const i32 top = p[1] - radius;
    const i32 bottom = p[1] + radius;
    const i32 team = bullet->GetTeam();
    std::vector<K2Object*> found;
    Walk(*this, Cells_Of(*this, left, top, right, bottom, 1), [&](K2Object* o) {
        if (!Bounce_Candidate(o, excluded, team)) return false;
        i16 u[3];
        o->GetPosition(u);
        // The area is a square with its edges included: radius 10 around x 100 accepts 90 to 110.
        if (u[0] < left || u[0] > right || u[1] < top || u[1] > bottom) return false;
        found.push_back(o);
        return false;
    });
    const i32 count = static_cast<i32>(found.size());
    // The count is tested first because a modulo by zero is undefined; with no candidate *index
    // keeps the caller's value.
    if (count > 0) *index = found[GameRandom() % count]->InstanceIndex();
    return count;
}
