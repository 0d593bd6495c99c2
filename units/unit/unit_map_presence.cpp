// A placed unit's presence on the map: entering and leaving the tile map
// and the path grid, moving with its marker, passenger, shadow and sight,
// and joining and leaving the local player's selection.
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/path/path_map.h"
#include "world/world_hooks.h"

namespace {

constexpr u32 BLOCKS_PATHS = 0x2;  // property flag of units that stand in the grid
constexpr i32 FOG_CELL = 32;

i32 Fog_Cell(i32 v) {
    return v / FOG_CELL;
}

// Into 0 .. high; a negative high bounds nothing (no map loaded).
i32 Clamp(i32 v, i32 high) {
    if (v < 0) return 0;
    return high >= 0 && v > high ? high : v;
}

}  // namespace

// The drawable part answers 0 both for an object already listed and for
// one without a shape, so a second entry is caught here first.
i32 Unit::Insert2Map() {
    if (IsInserted()) {
        Report_System_Error(812133477, "Already Inserted in Unit::Insert2Map(%d)\n", ID());
    }
    K2ObjChild::Insert2Map();
    UpdatePathBlock();
    return 1;
}

i32 Unit::RemoveFromMap() {
    const i32 r = K2ObjChild::RemoveFromMap();
    UpdatePathBlock();
    return r;
}

i32 Unit::IsInPathMap() {
    return (propertyFlags & PATHMAP_FLAG) ? 1 : 0;
}

i32 Unit::UpdatePathBlock() {
    bool block = false;
    if (IsStructure()) {
        block = IsInserted() && lifeState != 1 && !GetNoBlock();
    } else if (propertyFlags & BLOCKS_PATHS) {
        const bool out = !IsInserted() || IsLoaded() || GetNoBlock() || lifeState == 1;
        block = !out && (!IsMoving() || IsMoverBusy());
    } else {
        return 0;
    }
    if (block != (IsInPathMap() != 0)) SetPathBlock(block ? 1 : 0);
    return 1;
}

// A moving unit whose mover blocks while moving holds one cell; any other
// holds its footprint.
i32 Unit::SetPathBlock(i32 on) {
    if (!Path_Map) return 0;
    const bool moving = IsMoving() && IsMoverBusy();
    if (on && !IsInPathMap())
        return moving ? Path_Map->AddMovingBlock(this) : Path_Map->AddBlock(this);
    if (!on && IsInPathMap())
        return moving ? Path_Map->SubMovingBlock(this) : Path_Map->RemoveBlock(this);
    return 0;
}

void Unit::SetLifeState(i32 state) {
    lifeState = state;
    UpdatePathBlock();
}

void Unit::Stamp_Sight(u32 xy, i32 radiusIndex) {
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    if (h.wakeInSight) h.wakeInSight(this, xy, radiusIndex);
    if (sharesSight && h.fogMarkSight) h.fogMarkSight(xy, radiusIndex);
}

void Unit::Mark_Sight_If_Cell_Changed(i32 nx, i32 ny, i32 radiusIndex) {
    if (Fog_Cell(nx) == Fog_Cell(x) && Fog_Cell(ny) == Fog_Cell(y)) return;
    Stamp_Sight(Pack_XY(nx, ny), radiusIndex);
}

// A move into another draw tile renews the enemy watch.
void Unit::Renew_Watch(i32 moved) {
    if (moved != 2 || !watchFlag) return;
    StopWatch();
    StartWatch();
}

i32 Unit::SetPosition(u32 xy, i32 newZ) {
    const i32 nx = Clamp(Packed_X(xy), CurrentMap ? CurrentMap->terrainColumns * 64 - 1 : -1);
    const i32 ny = Clamp(Packed_Y(xy), CurrentMap ? CurrentMap->terrainRows * 32 - 1 : -1);
    const u32 to = Pack_XY(nx, ny);
    if (markerShown && selector) selector->SetPosition(to, newZ + 1);
    if (cargo && carrierFlag) {
        K2Object* passenger = cargo->GetFirstPassenger();
        if (passenger && passenger->IsRiding()) {
            i16 at[3];
            Ride_Point_From(true, nx, ny, newZ, at);
            passenger->SetPosition(Pack_XY(at[0], at[1]), at[2]);
        }
    }
    if (shadow) shadow->SetPosition(Pack_XY(nx, ny + movementLink), newZ);
    Mark_Sight_If_Cell_Changed(nx, ny, GetSightRadiusIndex());
    const bool inGrid = IsInPathMap();
    if (inGrid) SetPathBlock(0);
    const i32 moved = K2ObjChild::SetPosition(to, newZ);
    if (inGrid) SetPathBlock(1);
    Renew_Watch(moved);
    return 1;
}

// The animation's light move: the fog is marked with the smallest radius.
i32 Unit::MoveTo(i32 xy, i32 newZ) {
    const u32 to = static_cast<u32>(xy);
    if (markerShown && selector) selector->SetPosition(to, newZ + 1);
    Mark_Sight_If_Cell_Changed(Packed_X(to), Packed_Y(to), 1);
    Renew_Watch(K2ObjChild::SetPosition(to, newZ));
    return 1;
}

void Unit::JoinSelection() {
    if (IsDormant()) return;
    if (IsLoaded() && !IsRiding()) return;
    const auto visible = Unit_Place_Hooks.fogIsVisible;
    if (visible && !visible(Pack_XY(x, y))) return;
    if (IsCloaked()) {
        const i32 local = Local_Team();
        if (team != local && !Team_IsAllied(local, team)) return;
    }
    if (markerShown) return;
    const auto add = Unit_Hooks.addToSelection;
    if (!add || !add(this)) return;
    markerShown = 1;
    if (selector) selector->Place(Pack_XY(x, y), z + 1);
}

void Unit::LeaveSelection() {
    const auto remove = Unit_Hooks.removeFromSelection;
    if (!markerShown || !remove || !remove(this)) return;
    if (selector) selector->RemoveIfInserted();
    markerShown = 0;
}
