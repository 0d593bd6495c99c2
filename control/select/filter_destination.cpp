// Each unit in turn is put at its spread destination and into the map
// (with its map events held off), so the next unit's search finds the place
// taken; at the end every unit goes back where it was.
#include "control/select/filter_destination.h"

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/path/pick_dest.h"
#include "world/place/placement.h"

namespace {

// One slot above the limit: 127 units pass the check in FilterDestination(), 128 do not.
constexpr i32 SCRATCH = MAX_SPREAD_UNITS + 1;
constexpr i32 SPREADING = 0x400;  // pending bit: no map events while placed for the search
constexpr i32 GROUND_SEARCH_RANGE = 200;
constexpr i32 FLYER_LIFT = 120;

// Where each unit stood and whether it was on the map, by its index in the command array. The
// first loop fills it and the last two restore from it.
struct SpreadScratch {
    i16 saved[SCRATCH][3];
    u8 onMap[SCRATCH];
};
SpreadScratch Spread_Scratch{};

// The largest r whose square does not exceed v: 17 gives 4, and zero or less gives 0.
i32 Integer_Sqrt(i32 v) {
    i32 r = 0;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

i32 Clamp(i32 v, i32 high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

K2Object* Actor_Of(const Cmd& c) {
    K2Object* unit = Index2Ptr(c.unit);
    if (!unit) Report_System_Error(90821639, "NULL in FilterDestination[%d][%d]", c.code, c.unit);
    return unit;
}

// A result of -1 is taken to mean that the unit is already on the map, which would break the
// pairing of removals and insertions here.
void Insert_Or_Stop(K2Object* unit, i32 code) {
    if (unit->Insert2Map() == -1)
        Report_System_Error(code, "Already Inserted in FilterDestination(%d)\n", unit->ID());
}

// The spread factor: the group's bounding box over its summed footprints,
// its square root from 4 up, never below 1.
i32 Spread_Factor(i32 minX, i32 minY, i32 maxX, i32 maxY, i32 footprints) {
    if (footprints == 0) return 1;
    // A box of 400 by 300 over footprints of 4096 in all gives 29, which the root turns into 5.
    // Values from 1 to 3 are kept, and a tightly packed group that divides to 0 becomes 1.
    i32 k = (maxY - minY + 1) * (maxX - minX + 1) / footprints;
    if (k >= 4) k = Integer_Sqrt(k);
    return k == 0 ? 1 : k;
}

// A flyer keeps its height above the ground and looks for a free place for
// its footprint anywhere on the map.
void Place_Flyer(K2Object* unit, const i16* p, i32& x, i32& y, i32& z) {
    Map* m = CurrentMap;
    const i32 groundThere = m->GetGroundHeight(x, y);
    // With ground 50 at the destination, 20 under the unit and the unit at 140, z becomes 170.
    z = groundThere - m->GetGroundHeight(p[0], p[1]) + p[2];
    u32 ul = 0;
    u32 lr = 0;
    if (unit->GetPathRect(&ul, &lr)) {
        // The search tries other points, so the footprint is made relative to the unit: at
        // (500,300) a rectangle (484,284)-(515,315) becomes (-16,-16)-(15,15).
        ul = Pack_XY(Packed_X(ul) - p[0], Packed_Y(ul) - p[1]);
        lr = Pack_XY(Packed_X(lr) - p[0], Packed_Y(lr) - p[1]);
    } else {
        // Asked for at (0, 0), this rectangle needs no shift.
        unit->GetAreaRect(0, 0, &ul, &lr);
    }
    MapPos found{};
    // When nothing is free, the flyer keeps the wished point and the height worked out above.
    if (!Map_SearchFreePlace(Pack_XY(x, y), static_cast<i16>(z), z, ul, lr, &found, 0)) return;
    x = Packed_X(found.xy);
    y = Packed_Y(found.xy);
    z = found.z;
    // A place found at ground height 50 is lifted to 170, so a flyer is not left on the ground.
    if (z <= groundThere) z += FLYER_LIFT;
}

}  // namespace

void Reset_Spread_Scratch() {
    Spread_Scratch = SpreadScratch{};
}

// Works in passes: take all units off the map, place them one by one at their new points, take
// them off again and restore their positions, then put back those that were on the map. Every unit
// must resolve through its command, and the first command's point must lie over a tile.
void FilterDestination(Cmd* cmds, i32 n) {
    if (n >= SCRATCH) Report_System_Error(466252, "FilterDestination, unitCount(%d) too big\n", n);
    if (n <= 0) return;
    Map* m = CurrentMap;
    const i32 maxX = m->objectColumns * 64 - 1;
    const i32 maxY = m->objectRows * 64 - 1;

    i32 sumX = 0;
    i32 sumY = 0;
    // The box starts inverted, so the first footprint sets it. If no unit has one, footprints
    // stays 0 and the factor is 1.
    i32 boxMinX = maxX;
    i32 boxMinY = maxY;
    i32 boxMaxX = 0;
    i32 boxMaxY = 0;
    i32 footprints = 0;
    for (i32 i = 0; i < n; ++i) {
        K2Object* unit = Actor_Of(cmds[i]);
        unit->GetPosition(Spread_Scratch.saved[i]);
        Spread_Scratch.onMap[i] = unit->IsInserted() ? 1 : 0;
        // All leave before any is placed, so the group's old places do not block its own search.
        if (Spread_Scratch.onMap[i]) unit->RemoveFromMap();
        sumX += Spread_Scratch.saved[i][0];
        sumY += Spread_Scratch.saved[i][1];
        u32 ul = 0;
        u32 lr = 0;
        if (!unit->GetPathRect(&ul, &lr)) continue;
        if (Packed_X(ul) < boxMinX) boxMinX = Packed_X(ul);
        if (Packed_Y(ul) < boxMinY) boxMinY = Packed_Y(ul);
        if (Packed_X(lr) > boxMaxX) boxMaxX = Packed_X(lr);
        if (Packed_Y(lr) > boxMaxY) boxMaxY = Packed_Y(lr);
        footprints += (Packed_X(lr) - Packed_X(ul) + 1) * (Packed_Y(lr) - Packed_Y(ul) + 1);
    }
    const i32 meanX = sumX / n;
    const i32 meanY = sumY / n;
    const i32 k = Spread_Factor(boxMinX, boxMinY, boxMaxX, boxMaxY, footprints);

    K2Object* tile = nullptr;
    m->GetGroundHeight(cmds[0].x, cmds[0].y, &tile);
    if (!tile) System_Error(2053565);

    for (i32 i = 0; i < n; ++i) {
        K2Object* unit = Index2Ptr(cmds[i].unit);
        const i16* p = Spread_Scratch.saved[i];
        // A unit at 1120 in a group with mean 1000 and factor 3 goes 40 past the common point:
        // 2000 becomes 2040. A larger factor draws a loose group closer together.
        i32 x = Clamp(static_cast<i16>(cmds[i].x + static_cast<i16>((p[0] - meanX) / k)), maxX);
        i32 y = Clamp(static_cast<i16>(cmds[i].y + static_cast<i16>((p[1] - meanY) / k)), maxY);
        i32 z = cmds[i].z;
        if (unit->IsGroundUnit()) {
            PickDestPoint spot{};
            if (PickDest_NearObject(Pack_XY(x, y), unit, &spot, GROUND_SEARCH_RANGE)) {
                x = spot.x;
                y = spot.y;
            }
            // Read again because the search may have moved the point; if it found none, the wished
            // point stands.
            z = m->GetGroundHeight(x, y);
        } else {
            Place_Flyer(unit, p, x, y, z);
        }
        x = Clamp(x, maxX);
        y = Clamp(y, maxY);
        cmds[i].x = static_cast<i16>(x);
        cmds[i].y = static_cast<i16>(y);
        cmds[i].z = static_cast<i16>(z);
        unit->SetPositionRaw(Pack_XY(x, y), z);
        // Set before the insertion, which would otherwise raise map events for a place the unit
        // only tries out.
        unit->SetPendingEffect(SPREADING);
        Insert_Or_Stop(unit, 81232677);
    }

    for (i32 i = 0; i < n; ++i) {
        K2Object* unit = Index2Ptr(cmds[i].unit);
        if (unit->IsInserted()) unit->RemoveFromMap();
        const i16* p = Spread_Scratch.saved[i];
        unit->SetPositionRaw(Pack_XY(p[0], p[1]), p[2]);
    }
    // A loop of its own, so no unit returns to the map while another still occupies its trial
    // place.
    for (i32 i = 0; i < n; ++i) {
        K2Object* unit = Index2Ptr(cmds[i].unit);
        if (Spread_Scratch.onMap[i]) Insert_Or_Stop(unit, 812132677);
        // Cleared only after the insertion, so the return to the map is held silent as well.
        unit->ClearPendingEffect(SPREADING);
    }
}
