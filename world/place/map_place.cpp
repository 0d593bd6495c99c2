// The placement tests of the map: a footprint against the path grid, or a
// rectangle against the units and the terrain around it.
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/map/map_terrain.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"
#include "world/place/placement.h"

namespace {

// Decides whether a footprint can stand at a position. Map::CanPlace starts from a definition id
// and Map::TestObjectPosition from a live object; rectangles go to Map::TestArea, and the other
// footprint kinds of buildings and fixed units go to Map::TestFootprint. The path grid answers for
// buildings and fixed units, a scan of nearby units and terrain tiles for the rest, and a strict
// rectangle test on the path grid needs both. A pass on the path grid alone stores the ground
// height in position->z, so a caller's z may change.
constexpr i32 BUILDING_FLAGS = 0x38;
constexpr i32 OBJECT_FLAG_FIXED = 0x02;
constexpr i32 SLOPE_FIRST = 58;
constexpr i32 SLOPE_LAST = 61;

bool Overlaps(u32 aTopLeft, u32 aBottomRight, u32 bTopLeft, u32 bBottomRight) {
    // Edges count as part of a rectangle: (0, 0)-(32, 32) and (32, 0)-(64, 32) overlap, since 32
    // <= 32.
    return Packed_X(aTopLeft) <= Packed_X(bBottomRight) &&
           Packed_X(bTopLeft) <= Packed_X(aBottomRight) &&
           Packed_Y(aTopLeft) <= Packed_Y(bBottomRight) &&
           Packed_Y(bTopLeft) <= Packed_Y(aBottomRight);
}

u32 Moved(u32 p, i32 dx, i32 dy) {
    return Pack_XY(Packed_X(p) + dx, Packed_Y(p) + dy);
}

bool On_Grid(const Map& m, u32 p) {
    const i32 x = Packed_X(p);
    const i32 y = Packed_Y(p);
    // The sign is tested before the division, which rounds toward zero and would put x = -5 in
    // column 0.
    return x >= 0 && y >= 0 && x / OBJECT_CELL_SIZE < m.objectColumns &&
           y / OBJECT_CELL_SIZE < m.objectRows;
}

// 1 when no unit of the cells around the rectangle stands in it: units at
// the tested level block where their path rectangle overlaps, units at
// another level only in a strict test. The unit whose room is tested (self)
// is not in its own way: a spot next to it would be refused by its own
// rectangle, and a walk to such a spot would never end.
i32 Units_Clear(Map& m, u32 ul, u32 lr, const MapPos& p, i32 zLevel, i32 strict,
                K2Object* exception, K2Object* self) {
    // The scan is one cell wider on each side, so that a unit listed next door whose rectangle
    // reaches in is found too.
    const i32 c0 =
        Packed_X(ul) / OBJECT_CELL_SIZE - 1 < 0 ? 0 : Packed_X(ul) / OBJECT_CELL_SIZE - 1;
    const i32 r0 =
        Packed_Y(ul) / OBJECT_CELL_SIZE - 1 < 0 ? 0 : Packed_Y(ul) / OBJECT_CELL_SIZE - 1;
    i32 c1 = Packed_X(lr) / OBJECT_CELL_SIZE + 1;
    i32 r1 = Packed_Y(lr) / OBJECT_CELL_SIZE + 1;
    if (c1 >= m.objectColumns) c1 = m.objectColumns - 1;
    if (r1 >= m.objectRows) r1 = m.objectRows - 1;
    for (i32 r = r0; r <= r1; ++r)
        for (i32 c = c0; c <= c1; ++c)
            for (u32 n = m.Cell(c, r)->first; n; n = Node_At(n)->next) {
                K2Object* o = Node_At(n)->object;
                if (o == exception || o == self || !o->IsUnit()) continue;
                if (o->GetSortZ() != p.z || o->GetDrawZ() != zLevel) {
                    // A strict test refuses on the level alone, even when the unit's rectangle
                    // would not overlap.
                    if (strict) return 0;
                    continue;
                }
                u32 a = 0;
                u32 b = 0;
                if (o->GetPathRect(&a, &b) && Overlaps(a, b, ul, lr)) return 0;
            }
    return 1;
}

// 1 when no slope lies in the terrain cells of the rectangle and the ground
// tile of each cell leaves it free.
i32 Terrain_Clear(u32 ul, u32 lr, const MapPos& p, i32 zLevel, i32 strict) {
    const i32 c0 = Packed_X(ul) / TERRAIN_CELL_WIDTH;
    const i32 c1 = Packed_X(lr) / TERRAIN_CELL_WIDTH;
    const i32 r0 = Packed_Y(ul) / TERRAIN_CELL_HEIGHT;
    const i32 r1 = Packed_Y(lr) / TERRAIN_CELL_HEIGHT;
    if (c0 < 0 || r0 < 0 || c1 >= Terrain_Tiles.columns || r1 >= Terrain_Tiles.rows) return 0;
    for (i32 r = r0; r <= r1; ++r)
        for (i32 c = c0; c <= c1; ++c) {
            const CellTiles run = Terrain_CellTiles(c, r);
            bool groundSeen = false;
            for (i32 i = 0; i < run.count; ++i) {
                K2Object* tile = Terrain_Tile(run.first + i);
                if (!tile) continue;
                const i32 code = tile->GetShapeCode();
                // Tested ahead of the ground check, and the loop goes on past the ground tile,
                // because a slope later in the cell's run must still refuse.
                if (code >= SLOPE_FIRST && code <= SLOPE_LAST) return 0;
                if (groundSeen || Is_Raised_Tile(tile)) continue;
                // Set before the level test, so the first tile that is not raised counts as the
                // ground even when it lies at another level.
                groundSeen = true;
                if (tile->GetSortZ() != p.z || tile->GetDrawZ() != zLevel) {
                    if (strict) return 0;
                    continue;
                }
                u32 a = 0;
                u32 b = 0;
                if (tile->GetOccupyRect(&a, &b) && Overlaps(a, b, ul, lr)) return 0;
            }
        }
    return 1;
}

}  // namespace

bool Is_Building_Style(i32 id) {
    if (id < 1001 || id > 1999) return false;
    // From 1501 up the id is enough. Ids 1001 to 1500 need at least one bit of 0x38, so flags of
    // 0x08 pass and 0x01 do not.
    if (id >= 1501) return true;
    ObjectDef* def = Find_Definition(id);
    return def && (def->GetFlags() & BUILDING_FLAGS);
}

bool Is_Placed_In_PathMap(K2Object* object) {
    return object->IsUnit() && (object->IsStructure() || (object->GetFlags() & OBJECT_FLAG_FIXED));
}

// Only the five listed ids can be exceptions. For other objects null is passed on, and they get no
// exemption.
K2Object* Placement_Exception(K2Object* object) {
    if (!object) return nullptr;
    switch (object->ID()) {
        case 1026:
        case 1127:
        case 1051:
        case 1116:
        case 1080:
            return object;
        default:
            return nullptr;
    }
}

i32 Map::TestArea(u32 topLeft, u32 bottomRight, MapPos* position, i32 zLevel, i32 strict,
                  i32 usePathMap, K2Object* exception, K2Object* self) {
    if (!columns || !On_Grid(*this, position->xy) || !On_Grid(*this, topLeft) ||
        !On_Grid(*this, bottomRight))
        return 0;
    exception = Placement_Exception(exception);
    if (usePathMap) {
        if (!Path_Map || !Path_Map->IsRectFree(topLeft, bottomRight, exception)) return 0;
        // The path grid's answer is final only here. A strict test goes on to the scans, with
        // position->z still holding the level they compare against.
        if (!strict) {
            position->z =
                static_cast<i16>(GetGroundHeight(Packed_X(position->xy), Packed_Y(position->xy)));
            return 1;
        }
    }
    if (!Units_Clear(*this, topLeft, bottomRight, *position, zLevel, strict, exception, self))
        return 0;
    return Terrain_Clear(topLeft, bottomRight, *position, zLevel, strict);
}

i32 Map::TestFootprint(i32 kind, i32 flags, u32 offset, u32 size, MapPos* position,
                       K2Object* exception) {
    const i32 x = Packed_X(position->xy);
    const i32 y = Packed_Y(position->xy);
    if (!Path_Map ||
        !Path_Map->IsAreaFree(kind, flags, x, y, offset, size, Placement_Exception(exception)))
        return 0;
    position->z = static_cast<i16>(GetGroundHeight(x, y));
    return 1;
}

// The z argument does not affect the answer: with the path grid on and strict off, TestArea
// returns before comparing levels.
i32 Map::IsAreaFree(u32 topLeft, u32 bottomRight, MapPos* position, i32 z) {
    return TestArea(topLeft, bottomRight, position, z, 0, 1, nullptr);
}

i32 Map::CanPlace(i32 id, MapPos* position, K2Object* exception) {
    ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(4873623, "Load_Defifnition( %d ) ERROR in Map::CanPlace\n", id);
    const bool building = Is_Building_Style(id);
    // For these kinds the definition's left and top serve as an offset and its right and bottom as
    // a size, not as two corners.
    if (building && def->GetFootprintKind() != FOOTPRINT_RECT)
        return TestFootprint(def->GetFootprintKind(), def->GetFootprintFlags(),
                             Pack_XY(def->GetFootprintLeft(), def->GetFootprintTop()),
                             Pack_XY(def->GetFootprintRight(), def->GetFootprintBottom()), position,
                             exception);
    u32 ul = 0;
    u32 lr = 0;
    GetEffectiveArea(id, 8578, &ul, &lr);
    const i32 x = Packed_X(position->xy);
    const i32 y = Packed_Y(position->xy);
    // The box is relative to the position: (-16, -16)-(16, 16) at (100, 200) is tested as (84,
    // 184)-(116, 216).
    return TestArea(Moved(ul, x, y), Moved(lr, x, y), position, position->z, 0, building ? 1 : 0,
                    exception);
}

i32 Map::TestObjectPosition(K2Object* object, MapPos* position, i32 strict, K2Object* exception) {
    const i32 noBlock = object->GetNoBlock();
    // The path grid test is not told which object is being tested, so the object's no-block flag
    // is raised instead. Both branches fall through to the restore below.
    object->SetNoBlock(1);
    const bool inPathMap = Is_Placed_In_PathMap(object);
    i32 result = 0;
    if (inPathMap && object->GetFootprintKind() != FOOTPRINT_RECT) {
        u32 offset = 0;
        u32 size = 0;
        result = TestFootprint(object->GetFootprintKind(), object->GetFootprintFlags(),
                               *object->GetFootprintOffset(&offset),
                               *object->GetFootprintSize(&size), position, exception);
    } else {
        u32 ul = 0;
        u32 lr = 0;
        if (object->GetPathRect(&ul, &lr)) {
            i16 at[3];
            object->GetPosition(at);
            // The rectangle lies at the object's present place, so it is moved by the difference:
            // going from x 100 to 164 shifts it by 64. Without a path rectangle the result stays
            // 0.
            const i32 dx = Packed_X(position->xy) - at[0];
            const i32 dy = Packed_Y(position->xy) - at[1];
            result = TestArea(Moved(ul, dx, dy), Moved(lr, dx, dy), position, position->z, strict,
                              inPathMap ? 1 : 0, exception, object);
        }
    }
    object->SetNoBlock(noBlock);
    return result;
}
