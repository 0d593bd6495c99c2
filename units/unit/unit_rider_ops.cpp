// A rider taken into the cargo hold and the nearest enemy of the unit's
// team around a point.
#include "units/unit/unit.h"
#include "world/map/map.h"

// A hold that refuses the rider is no success: the carrying flag stays
// clear and the answer is 0.
i32 Unit::TakeRider(i32 rider) {
    if (!cargo || !cargo->TakeRider(rider)) return 0;
    carrierFlag = 1;
    return 1;
}

K2Object* Unit::FindEnemyNear(u32 xy, i32 z, i32 radius) {
    (void)z;  // the map searches the flat square around the point
    K2Object* found = nullptr;
    if (!CurrentMap || !CurrentMap->FindEnemyUnitNear(team, xy, radius, &found)) return nullptr;
    return found;
}
