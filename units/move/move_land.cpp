// Starting and ending a ground journey, and the controller's flags.
#include "units/move/move_land.h"

#include <cmath>

#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "world/map/map.h"
#include "world/path/path_map.h"

namespace {
// Tag given with the reference that MoveToObject adds to its target.
constexpr u32 REF_LAND_TARGET = 99990210;
// Under either of these two orders MoveTo sets MOVELAND_ALLY_BLOCK.
constexpr i32 ORDER_ATTACK_MOVE = 3004;
constexpr i32 ORDER_ATTACK_PLACE = 2008;
}  // namespace

// Both flag buffers get the same room as the route and segment arrays, the limit Own_Fields_Valid
// also checks on loading.
MoveLand::MoveLand() {
    routeFlags.Resize(MAX_ROUTE_POINTS);
    segmentFlags.Resize(MAX_ROUTE_POINTS);
}

u32 MoveLand::Owner_Point() {
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    return Pack_XY(p[0], p[1]);
}

// An owner without an order gives 0, which matches none of the order codes compared here.
i32 MoveLand::Owner_Order_Code() {
    Cmd c{};
    return owner->GetOrder(&c) ? c.code : 0;
}

void MoveLand::Set_Destination_On_Ground(i32 px, i32 py) {
    destX = static_cast<i16>(px);
    destY = static_cast<i16>(py);
    destZ = static_cast<i16>(Map_GroundHeight(px, py));
}

// Only prepares the journey: rePlan is set so that the first Step plans the route. A refusal for
// speed comes before any field changes, while one from Start_Journey leaves the new goal stored
// and the state idle.
i32 MoveLand::MoveTo(const i16* point, i32 r, i32 m) {
    const float ownerSpeed = owner->GetSpeed();
    // A unit that cannot move refuses the journey instead of taking an
    // endless number of steps.
    if (!(ownerSpeed > 0.0f) || !std::isfinite(ownerSpeed)) return 0;
    mode = static_cast<i16>(m);
    range = static_cast<i16>(r);
    state = MOVE_STATE_IDLE;
    blockedCount = 0;
    failCount = 0;
    segmentRePlans = 0;
    spare = 0;
    freeSpotTries = 0;
    spareWord = 0;
    planned = 0;
    lastTargetCheck = 0;
    lastRePlan = 0;
    Take_Owner_Position();
    goalX = destX = point[0];
    goalY = destY = point[1];
    goalZ = destZ = point[2];
    if (!Start_Journey(MoveJob, 2)) return 0;
    routeCount = routeIndex = segmentCount = segmentIndex = 0;
    groupMode = 0;
    stepsLeft = 0;
    turning = 0;
    state = MOVE_STATE_MOVING;
    rePlan = 1;
    waypointX = waypointY = 0;
    owner->UpdatePathBlock();
    SetMovingBlock(1);
    if (!owner->GetMovementFlag()) owner->SetMovementFlag(1);
    flags = 0;
    const i32 code = Owner_Order_Code();
    if (code == ORDER_ATTACK_MOVE || code == ORDER_ATTACK_PLACE) flags |= MOVELAND_ALLY_BLOCK;
    return 1;
}

// The old target is dropped first, even when the new one is null. The new target is set before
// MoveTo, but its reference is added only after MoveTo succeeds, so a refused journey just clears
// the pointer.
i32 MoveLand::MoveToObject(K2Object* t, i32 r, i32 m) {
    Drop_Target();
    if (!t) return 0;
    target = t;
    i16 p[3] = {0, 0, 0};
    if (useRidePoint) {
        t->GetRidePoint(p);
    } else {
        t->GetPosition(p);
    }
    if (owner->IsGroundUnit() == 1 || owner->GetLayer() != 0)
        p[2] = static_cast<i16>(Map_GroundHeight(p[0], p[1]));
    if (!MoveTo(p, r, m)) {
        target = nullptr;
        return 0;
    }
    t->AddRef(0, REF_LAND_TARGET);
    if (!t->GetMovementFlag()) t->SetMovementFlag(1);
    return 1;
}

// The unit leaves its moving cell and goes back to its footprint.
void MoveLand::OnEnd() {
    if (!owner || owner->GetLifeState() == 1) return;
    if (owner->IsInPathMap() && Path_Map) Path_Map->SubMovingBlock(owner);
    // SetMovingBlock updates the path grid only when the value changes, so the call after it
    // covers a unit whose moving block was already off.
    SetMovingBlock(0);
    owner->UpdatePathBlock();
}

void MoveLand::SetMovingBlock(i32 v) {
    if (v == movingBlock) return;
    movingBlock = static_cast<u8>(v);
    owner->UpdatePathBlock();
}

// Only 0 becomes 1; the later modes 2 and 3, set by Retarget, are left alone. The caller gets the
// value from before the call.
i32 MoveLand::TestAndSetGroupMode() {
    const i32 old = groupMode;
    if (groupMode == 0) groupMode = 1;
    return old;
}
