// The units around a point, split by alliance with a team.
#include "core/object/k2object.h"
#include "world/map/map.h"
#include "world/map/map_walk.h"
#include "world/world_hooks.h"

namespace {
// A team is on its own side whatever its alliance flags say.
bool Same_Side(i32 team, i32 other) {
    return team == other || Team_IsAllied(team, other);
}
}  // namespace

i32 Map::CollectUnitsInRadius(i32 team, i32 max, u32 centre, i32 radius, K2Object** out, i32* count,
                              i32 mode) {
    i32 found = 0;
    const i32 cx = Packed_X(centre);
    const i32 cy = Packed_Y(centre);
    if (columns && max > 0 && radius >= 0) {
        const i64 reach = static_cast<i64>(radius) * radius;
        const bool allied = mode == 1;
        Walk(*this, Cells_Of(*this, cx - radius, cy - radius, cx + radius, cy + radius, 1),
             [&](K2Object* o) {
                 if (!o->IsUnit() || Same_Side(team, o->GetTeam()) != allied) return false;
                 i16 p[3];
                 o->GetPosition(p);
                 const i64 dx = p[0] - cx;
                 const i64 dy = p[1] - cy;
                 if (dx * dx + dy * dy <= reach) out[found++] = o;
                 return found >= max;
             });
    }
    if (count) *count = found;
    return found;
}
