// The attack-spot searches: where an attacking unit can stand with its
// target in weapon range, reached along its traced route (ForGroup) or right
// next to it (ForGroup2).
#include <cstdlib>

#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/path/pick_dest_flood.h"

static constexpr i32 GROUP_START_FATAL = 473636;
static constexpr i32 GROUP_FATAL = 7662143;
static constexpr i32 GROUP2_FATAL = 635354;

// ForGroup's own route buffer.
static u32 Group_Waypoints[PICKDEST_MAX_WAYPOINTS];
static i32 Group_WaypointCount = 0;

// What both searches know of the unit and its target.
struct AttackSearch {
    K2Object* unit;
    u32 position;   // the unit's
    u32 target;     // the target's position
    u32 upperLeft;  // footprint offsets from the unit's position
    u32 lowerRight;
};

// The unit, its target position and footprint; 0 when it is not attacking
// or has no target position.
static i32 Attack_Setup(K2Object* unit, AttackSearch* a) {
    if (!unit || !PickDest_HaveMap() || !unit->IsAttacking()) return 0;
    const i16* target =
        PickDest_Hooks.TargetPosition ? PickDest_Hooks.TargetPosition(unit) : nullptr;
    if (!target) return 0;
    i16 position[3];
    unit->GetPosition(position);
    a->unit = unit;
    a->position = Pack_XY(position[0], position[1]);
    a->target = Pack_XY(target[0], target[1]);
    PickDest_ObjectFootprint(unit, &a->upperLeft, &a->lowerRight);
    return 1;
}

// The weapon's range when the unit has a current weapon, else fallback.
static i32 Attack_Reach(K2Object* unit, i32 fallback) {
    i32 range = 0;
    if (PickDest_Hooks.CurrentWeaponRange && PickDest_Hooks.CurrentWeaponRange(unit, &range))
        return range;
    return fallback;
}

static i32 In_Range(K2Object* unit, u32 point) {
    return unit->InAttackRange(static_cast<i32>(point), 0);
}

// The flood toward a spot in range: each entry tries the attack nudges, the
// first spot that is in range and whose footprint (widened across the line
// to the target when a long-reaching weapon stands at its limit) is free
// wins at once.
static i32 Attack_Flood(const AttackSearch& a, u32 start, const PickDestBox& box, i32 reach,
                        i32 range, i32 code, PickDestPoint* out) {
    PickDest_Start(start);
    const i32 width = Packed_X(a.lowerRight) - Packed_X(a.upperLeft);
    return PickDest_Flood(
        [&](u32 s) {
            const bool acrossY = std::abs(Packed_Y(s) - Packed_Y(a.target)) <
                                 std::abs(Packed_X(s) - Packed_X(a.target));
            const u32 widenA = acrossY ? Pack_XY(0, -16) : Pack_XY(-16, 0);
            const u32 widenB = acrossY ? Pack_XY(0, 16) : Pack_XY(16, 0);
            for (u32 nudge : PickDest_AttackNudges) {
                const u32 q = PickDest_Add(s, nudge);
                i32 distance = 0;
                i32 weaponReach = 0;
                if (!a.unit->InAttackRangeAt(static_cast<i32>(q), 0, &distance, &weaponReach))
                    continue;
                u32 upperLeft = PickDest_Add(a.upperLeft, q);
                u32 lowerRight = PickDest_Add(a.lowerRight, q);
                if (reach > 50 && width + distance >= weaponReach) {
                    upperLeft = PickDest_Add(upperLeft, widenA);
                    lowerRight = PickDest_Add(lowerRight, widenB);
                }
                if (PickDest_OnMap(q) && Path_Map->IsRectFree(upperLeft, lowerRight, nullptr)) {
                    PickDest_WriteSpot(q, out);
                    return 1;
                }
            }
            PickDest_PushNeighbours(s, box, PICKDEST_FREE_CELL, range, code);
            return 0;
        },
        [] { return 0; });
}

// Where ForGroup's flood begins: the last waypoint of the route to the
// target from which the target is still out of range (the unit's own
// position when the route never comes into range).
static u32 Group_Approach(const AttackSearch& a) {
    const u32 start = a.position;
    Group_WaypointCount = 0;
    PathTracer_FindPath(&start, 0, 0, &a.target, 0, Group_Waypoints, &Group_WaypointCount,
                        PICKDEST_MAX_WAYPOINTS, 1, 1, nullptr);
    const i32 n = Group_WaypointCount;
    if (n <= 0 || !In_Range(a.unit, Group_Waypoints[n - 1])) return start;
    for (i32 i = n - 2; i >= 0; --i)
        if (!In_Range(a.unit, Group_Waypoints[i])) return Group_Waypoints[i];
    return Group_Waypoints[0];
}

i32 PickDest_ForGroup(K2Object* unit, PickDestPoint* out) {
    AttackSearch a;
    if (!out || !Attack_Setup(unit, &a)) return 0;
    i32 range = unit->GetAttackReach() + 32;
    if (range > PICKDEST_MAX_RANGE) range = PICKDEST_MAX_RANGE;
    const u32 approach = Group_Approach(a);
    const PickDestBox box = PickDest_Box(Packed_X(a.target), Packed_Y(a.target), range);
    PickDest_Flags.Init(approach, range);
    u32 start = approach;
    if (!PickDest_CellFree(approach, 0) || !In_Range(unit, approach)) {
        const auto usable = [&a](u32 s) { return PickDest_CellFree(s, 0) && In_Range(a.unit, s); };
        if (!PickDest_FirstFrom(approach, box, range, GROUP_START_FATAL, &start, usable)) return 0;
        PickDest_Flags.Init(approach, range);
    }
    return Attack_Flood(a, start, box, Attack_Reach(unit, range), range, GROUP_FATAL, out);
}

i32 PickDest_ForGroup2(K2Object* unit, PickDestPoint* out) {
    AttackSearch a;
    if (!out || !Attack_Setup(unit, &a)) return 0;
    const i32 half = Path_Map->cellWidth + 1;
    const PickDestBox box = PickDest_Box(Packed_X(a.position), Packed_Y(a.position), half);
    PickDest_Flags.Init(a.position, half);
    return Attack_Flood(a, a.position, box, Attack_Reach(unit, half), half, GROUP2_FATAL, out);
}
