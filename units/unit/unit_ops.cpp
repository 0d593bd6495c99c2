// The unit's answers to the upper queries of the object interface: the
// hit-point ratio, the experience of the next level, the cargo room, waking
// up, detectors, build orders, the attack range and the riding row.
#include "core/defs/object_def.h"
#include "units/orders/order_codes.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 MAX_CARGO_SIZE = 8;
constexpr i32 KIND_FULL_CARGO = 1127;  // always takes the whole room
constexpr u32 EFFECT1_CONSTRUCTING = 0x20000;

// Both order codes carry the structure's id in param1, so a move that ends in a change counts as
// building too.
bool Builds(const Cmd& c, i32 structureId) {
    return (c.code == ORDER_BUILD || c.code == ORDER_MOVE_THEN_CHANGE) && c.param1 == structureId;
}

}  // namespace

i32 Unit::GetHPPercent() {
    const i32 maximum = GetMaxHP();
    // A maximum of 0 answers 100 instead of dividing by it. The division rounds down: 199 of 200
    // gives 99.
    return maximum == 0 ? 100 : hp * 100 / maximum;
}

i32 Unit::GetLevelUpExperience() {
    // Level 0 gives 500, level 1 gives 1500 and level 2 gives 3000; the gap grows by 500 each
    // level.
    return (level + 2) * (level + 1) * 250;
}

i32 Unit::GetCargoSize() {
    const i32 population = definition ? definition->GetPopulation() : 0;
    // The kind test works without a definition too, where the population counts as 0.
    return population > MAX_CARGO_SIZE || ID() == KIND_FULL_CARGO ? MAX_CARGO_SIZE : population;
}

i32 Unit::WakeUp() {
    SetDormant(0);
    Stamp_Sight(Pack_XY(x, y), GetSightRadiusIndex());
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = ORDER_STAND;
    c.team = team;
    c.unit = InstanceIndex();
    c.x = x;
    c.y = y;
    c.z = z;
    SetCmd(&c);
    return 1;
}

i32 Unit::IsDetectorKind() {
    return Is_Kind_Of(ID(), {1023, 1108, 1123}) ? 1 : 0;
}

i32 Unit::CountBuildOrders(i32 structureId) {
    i32 n = Builds(currentOrder, structureId) ? 1 : 0;
    for (i32 i = 0; i < queuedCount && i < MAX_UNIT_ORDERS; ++i)
        if (Builds(queue[i], structureId)) ++n;
    return n;
}

i32 Unit::IsBuilding(i32 structureId) {
    // Unlike CountBuildOrders this ignores the queue, and it answers 0 while the unit's own
    // constructing bit is set.
    return Builds(currentOrder, structureId) && !(effects1 & EFFECT1_CONSTRUCTING) ? 1 : 0;
}

i32 Unit::GetAttackRange() {
    const i32 range = definition ? definition->GetParamBM() : 0;
    if (weaponFactor == 0.0f) return range;
    // The fraction is dropped: a range of 5 with factor 1.5 gives 7. A factor of 0 means no
    // scaling, not no range.
    return static_cast<i32>(static_cast<float>(range) * weaponFactor);
}

i32 Unit::UpdateCarrierMotion() {
    const i32 wanted = IsRiding() ? ACTION_RIDE : ACTION_MOVE;
    if (GetSubKind() != wanted) SetAction(wanted);
    return 1;
}
