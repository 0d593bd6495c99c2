// The range questions the weapon set answers and the cargo room the hold
// answers; a unit without them answers 0.
#include "core/defs/object_def.h"
#include "units/unit/unit.h"

i32 Unit::GetSightRange() {
    return GetWatchRadius();
}

i32 Unit::GetWatchRadius() {
    const i32 sight = definition ? definition->GetSightValue() : 0;
    // A factor of exactly 0 leaves the sight unscaled instead of blinding the unit. Otherwise the
    // product is cut toward zero: sight 5 with factor 1.5 gives 7.
    if (weaponFactor == 0.0f) return sight;
    return static_cast<i32>(static_cast<float>(sight) * weaponFactor);
}

i32 Unit::InAttackRange(i32 xy, i32 z) {
    return attacker ? attacker->InAttackRangeFrom(Packed_X(xy), Packed_Y(xy), z) : 0;
}

i32 Unit::InAttackRangeAt(i32 xy, i32 z, i32* distance, i32* reach) {
    return attacker ? attacker->InAttackRangeAt(Packed_X(xy), Packed_Y(xy), z, distance, reach) : 0;
}

i32 Unit::GetAttackReach() {
    return attacker ? attacker->GetAttackReach() : 0;
}

i32 Unit::IsTargetInRange() {
    return attacker ? attacker->IsTargetInRange() : 0;
}

i32 Unit::GetCargoCapacity() {
    return cargo ? CARGO_CAPACITY : 0;
}

// Room is worked out from the hold's load at each call, so nothing has to be kept in step when
// cargo comes or goes.
i32 Unit::GetCargoFree() {
    return cargo ? CARGO_CAPACITY - cargo->GetLoad() : 0;
}
