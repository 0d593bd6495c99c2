// The range questions the weapon set answers and the cargo room the hold
// answers; a unit without them answers 0.
#include "units/unit/unit.h"

i32 Unit::GetSightRange() {
    return 0;
}

i32 Unit::InAttackRange(i32, i32) {
    return 0;
}

i32 Unit::InAttackRangeAt(i32, i32, i32*, i32*) {
    return 0;
}

i32 Unit::GetAttackReach() {
    return 0;
}

i32 Unit::IsTargetInRange() {
    return 0;
}

i32 Unit::GetCargoCapacity() {
    return 0;
}

i32 Unit::GetCargoFree() {
    return 0;
}
