// The placement cursor's state: beginning a placement, following the mouse
// on the 16-pixel grid and testing the footprint where the ghost stands.
#include "control/place/place_cursor.h"

#include <cstdio>

#include "control/command/command_queue.h"
#include "control/place/build_orders.h"
#include "control/place/mask_cells.h"
#include "control/place/place_kinds.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/unit/unit_hooks.h"
#include "world/fog/fog.h"
#include "world/map/map.h"
#include "world/place/placement.h"
#include "world/world_hooks.h"

// Keeps one placement going from SetOwner to Clear. SetOwner loads the footprint and ghost, snaps
// them to the mouse cell, marks the builder with PENDING_PLACING and makes the first test. Update
// tests again when the mouse enters another cell, Refresh tests where the ghost already stands,
// and both first check through Builder_Placing that the builder still places. The latest verdict
// stays in result, which the drawing reads for the outline colour.
PlaceCursor Place_Cursor;

namespace {

constexpr i32 GRID_OFFSET = 8;
constexpr i32 AREA_CELL = 64;
constexpr i32 EFFECTIVE_AREA_CALLER = 1384;
constexpr i32 SIGHT_UNEXPLORED = 0;
constexpr i32 SIGHT_PARTLY_SEEN = 4;

i32 Grid_Offset_X(u8 flags) {
    return (flags & 0x01) ? GRID_OFFSET : 0;
}

i32 Grid_Offset_Y(u8 flags) {
    return (flags & 0x10) ? GRID_OFFSET : 0;
}

// Counts every cell of the box, set in the mask or not, because the mask stores one byte for each.
i32 Footprint_Cells(const ObjectDef* def) {
    const u32 ul = Pack_XY(def->GetFootprintLeft(), def->GetFootprintTop());
    const u32 lr = Pack_XY(def->GetFootprintRight(), def->GetFootprintBottom());
    return FootprintColumns(ul, lr) * FootprintRows(ul, lr);
}

}  // namespace

// The size is checked before a field is written, so a refused footprint leaves the former one
// whole. The mask has to be built before GetBlockOutline counts its edges.
i32 PlaceCursor::Load_Footprint(i32 id) {
    const ObjectDef* def = Find_Definition(id);
    if (!def || Footprint_Cells(def) > MAX_BLOCK_INFO_SIZE) return 0;
    footprintKind = def->GetFootprintKind();
    footprintFlags = def->GetFootprintFlags();
    boxLeft = static_cast<i16>(def->GetFootprintLeft());
    boxTop = static_cast<i16>(def->GetFootprintTop());
    boxRight = static_cast<i16>(def->GetFootprintRight());
    boxBottom = static_cast<i16>(def->GetFootprintBottom());
    const u32 ul = Pack_XY(boxLeft, boxTop);
    const u32 lr = Pack_XY(boxRight, boxBottom);
    BuildBlockMask(mask, footprintKind, footprintFlags, ul, lr);
    GetBlockOutline(mask, ul, lr, horizontalEdges, BLOCK_EDGE_BYTES, verticalEdges,
                    BLOCK_EDGE_BYTES);
    return 1;
}

// Needs footprintFlags and ghost already set. With flag 0x01, mouse column 5 puts x at 5 * 16 + 8
// = 88; without it, x is 80.
void PlaceCursor::Move_To_Mouse_Cell(i32 cx, i32 cy) {
    cellX = static_cast<i16>(cx);
    cellY = static_cast<i16>(cy);
    x = static_cast<i16>(cx * PATH_CELL_SIZE + Grid_Offset_X(footprintFlags));
    y = static_cast<i16>(cy * PATH_CELL_SIZE + Grid_Offset_Y(footprintFlags));
    u32 ul = 0;
    u32 lr = 0;
    // Without a ghost both corners stay 0 and the drawn box shrinks to the point (x, y); a failing
    // GetBox falls back on the shape's own box.
    if (ghost && !ghost->GetBox(0.0f, 1.0f, 1.0f, &ul, &lr)) {
        ul = Pack_XY(ghost->boxLeft, ghost->boxTop);
        lr = Pack_XY(ghost->boxRight, ghost->boxBottom);
    }
    drawTopLeft = Pack_XY(x + Packed_X(ul), y + Packed_Y(ul));
    drawBottomRight = Pack_XY(x + Packed_X(lr), y + Packed_Y(lr));
    // The drawn box in 64-pixel cells: a left edge at pixel 200 gives column 3.
    areaLeft = static_cast<i16>(Packed_X(drawTopLeft) / AREA_CELL);
    areaTop = static_cast<i16>(Packed_Y(drawTopLeft) / AREA_CELL);
    areaRight = static_cast<i16>(Packed_X(drawBottomRight) / AREA_CELL);
    areaBottom = static_cast<i16>(Packed_Y(drawBottomRight) / AREA_CELL);
}

void PlaceCursor::SetOwner(i32 id, i32 builderIndex) {
    structureId = id;
    const ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(8000, "Load_Definition Error in PlaceCursor::SetOwner(%d)\n", id);
    if (!Load_Footprint(id))
        Report_System_Error(3726515, "Increase MAX_BLOCK_INFO_SIZE, size of ID:%d = %d\n", id,
                            Footprint_Cells(def));
    ghost = PlaceGhostShape(id);
    if (!ghost) Report_System_Error(8001, "MotionLoad Error in PlaceCursor::SetOwner(%d)\n", id);
    Move_To_Mouse_Cell(MapPointX / PATH_CELL_SIZE, MapPointY / PATH_CELL_SIZE);
    // The builder has to be stored before TestPlacement runs, which looks it up and reports an
    // error when there is none.
    builder = builderIndex;
    active = 1;
    PlaceGhostTint(ghost);
    // Builder_Placing looks for this bit, so clearing it on the builder ends the placement at the
    // next Update or Refresh.
    if (K2Object* b = PlaceObjectAt(builder)) b->SetPendingEffect(PENDING_PLACING);
    u32 ul = 0;
    u32 lr = 0;
    if (!GetEffectiveArea(id, EFFECTIVE_AREA_CALLER, &ul, &lr))
        Report_System_Error(383662, "GetEffectiveArea Error\n");
    result = TestPlacement(Pack_XY(x, y));
}

// A placement whose builder died or stopped placing ends here.
bool PlaceCursor::Builder_Placing() {
    K2Object* b = PlaceObjectAt(builder);
    if (b && b->GetLifeState() != LIFE_DEAD && b->TestPendingEffect(PENDING_PLACING)) return true;
    Clear();
    return false;
}

void PlaceCursor::Update() {
    if (!active || !Builder_Placing()) return;
    // Comes after the builder check, so a dead builder ends the placement even while the mouse has
    // no map point, and before the divisions, which would turn the marker value into a cell.
    if (MapPointX == MAP_POINT_NONE) return;
    const i32 cx = MapPointX / PATH_CELL_SIZE;
    const i32 cy = MapPointY / PATH_CELL_SIZE;
    // Within the same cell the old result stands, even if the ground has changed; Refresh covers
    // that case.
    if (cx == cellX && cy == cellY) return;
    Move_To_Mouse_Cell(cx, cy);
    result = TestPlacement(Pack_XY(x, y));
}

void PlaceCursor::Refresh() {
    if (active && Builder_Placing()) result = TestPlacement(Pack_XY(x, y));
}

// The site rules come first, then the fog at the position itself, which stands for the whole
// footprint. Sight 0 refuses, 1 to 4 looks only for tiles under the footprint, and anything higher
// asks the map's CanPlace.
i32 PlaceCursor::TestPlacement(u32 position) {
    K2Object* b = PlaceObjectAt(builder);
    if (!b) Report_System_Error(3725512, "PlaceCursor::TestPlacement no builder [%d]\n", builder);
    const i32 site = IsPlayerBuildSite(b->GetTeam(), b->ID(), structureId, position, nullptr);
    if (!site) return 0;
    const i32 sight = Fog_GetPointSight(position);
    if (sight == SIGHT_UNEXPLORED) return 0;
    const i32 px = Packed_X(position);
    const i32 py = Packed_Y(position);
    if (sight <= SIGHT_PARTLY_SEEN) {
        const u32 ul = Pack_XY(boxLeft, boxTop);
        const u32 lr = Pack_XY(boxRight, boxBottom);
        bool onTile = false;
        For_Each_Mask_Cell(mask, FootprintColumns(ul, lr), FootprintRows(ul, lr), boxLeft, boxTop,
                           [&](i32 dx, i32 dy) {
                               const PathMapCell* cell = Path_Cell_At(px + dx, py + dy);
                               // Other occupants are passed over at this sight, so a unit standing
                               // there does not turn the result to 0. Cells off the path grid do
                               // not block here either.
                               if (cell && cell->object && cell->object->IsTile()) onTile = true;
                           });
        return onTile ? 0 : site;
    }
    MapPos at{position, 0};
    return CurrentMap ? CurrentMap->CanPlace(structureId, &at, b) : 0;
}

// The builder may be gone already, in which case only the cursor is reset. The structure, ghost
// and mask stay as they were, so active tells whether they are in use.
void PlaceCursor::Clear() {
    if (builder != -1) {
        if (K2Object* b = PlaceObjectAt(builder)) b->ClearPendingEffect(PENDING_PLACING);
        builder = -1;
    }
    active = 0;
    spare = 0;
    result = 0;
}

// Null when the definition or its motion is missing: SetOwner reports that as an error, while a
// loaded cursor keeps the null and Draw returns 0.
Shape* PlaceGhostShape(i32 id) {
    const ObjectDef* def = Find_Definition(id);
    if (!def) return nullptr;
    char file[300];
    std::snprintf(file, sizeof file, "%s.MOT", def->GetName());
    Motion* motion = Get_Motion(id, file);
    return motion ? motion->GetShape(1, 1, 1) : nullptr;
}

void PlaceGhostTint(Shape* ghost) {
    u8 rgb[3] = {255, 255, 255};
    // Red goes in the low byte: 255, 128, 0 becomes 0x0080FF. Without a team colour the shape
    // keeps the tint it had.
    if (Unit_Hooks.teamColour && Unit_Hooks.teamColour(Local_Team(), rgb))
        ghost->SetTint(rgb[0] | static_cast<u32>(rgb[1]) << 8 | static_cast<u32>(rgb[2]) << 16);
}
