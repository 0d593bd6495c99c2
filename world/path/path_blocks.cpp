// Putting objects into the path occupancy grid and taking them out.
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "world/path/path_map.h"

namespace {

[[noreturn]] void Inserted_Twice(i32 code, K2Object* o) {
    Report_System_Error(code, "PathMap::AddBlock, ID(%d), instance(%d) already inserted\n", o->ID(),
                        o->InstanceIndex());
}

i16 X_Of(K2Object* o) {
    i16 p[3];
    return o->GetPosition(p)[0];
}
i16 Y_Of(K2Object* o) {
    i16 p[3];
    return o->GetPosition(p)[1];
}

}  // namespace

// Puts the object's whole footprint into the grid, as a rectangle or through a mask. On failure
// neither the count nor the flag changes, so the object still counts as not inserted.
i32 PathMap::AddBlock(K2Object* object) {
    if (!object) return 0;
    if (object->IsInPathMap()) Inserted_Twice(382723, object);
    const i32 ok =
        object->GetFootprintKind() == FOOTPRINT_RECT ? Insert_Rect(object) : Insert_Mask(object);
    if (!ok) return 0;
    ++insertedCount;
    object->SetFlags(PATHMAP_FLAG);
    return 1;
}

i32 PathMap::Insert_Rect(K2Object* object) {
    u32 ul = 0;
    u32 lr = 0;
    if (!object->GetPathRect(&ul, &lr)) return 0;
    const i32 left = Packed_X(ul);
    const i32 top = Packed_Y(ul);
    const i32 right = Packed_X(lr);
    const i32 bottom = Packed_Y(lr);
    if (left < 0 || top < 0 || right >= mapWidth || bottom >= mapHeight) return 0;
    // A cell counts when its middle pixel is covered. With 16-pixel cells halfWidth is 8 and
    // rightMargin 7, so left 10 and right 40 give columns 18 / 16 = 1 to 33 / 16 = 2.
    const i32 c0 = (left + halfWidth) / cellWidth;
    const i32 c1 = (right - rightMargin) / cellWidth;
    const i32 r0 = (top + halfHeight) / cellHeight;
    const i32 r1 = (bottom - bottomMargin) / cellHeight;
    // A span from 8 to 22 covers no middle: c0 is 1 and c1 is 0.
    if (c1 < c0 || r1 < r0) return 0;
    for (i32 cy = r0; cy <= r1; ++cy)
        for (i32 cx = c0; cx <= c1; ++cx) {
            PathMapCell& cell = cells[cx + cy * columns];
            // Taken cells keep their object, so an insert can succeed while claiming few cells or
            // none.
            if (!cell.object) cell.object = object;
        }
    return 1;
}

// Overlapping footprints: the object that came first keeps the shared cells.
i32 PathMap::Insert_Mask(K2Object* object) {
    const i32 x = X_Of(object);
    const i32 y = Y_Of(object);
    u32 offset = 0;
    u32 size = 0;
    object->GetFootprintOffset(&offset);
    object->GetFootprintSize(&size);
    // Both packed values are pixel offsets from the position, to the first and the last corner.
    // With 16-pixel cells, x 100, offset -24 and size 23, the columns run from 76 / 16 = 4 to 123
    // / 16 = 7.
    const i32 c0 = (x + Packed_X(offset)) / cellWidth;
    const i32 c1 = (x + Packed_X(size)) / cellWidth;
    const i32 r0 = (y + Packed_Y(offset)) / cellHeight;
    const i32 r1 = (y + Packed_Y(size)) / cellHeight;
    if (c0 < 0 || c1 >= columns || r0 < 0 || r1 >= rows) return 0;
    // Both spans are tested first, as two negative ones would multiply to a positive number. The
    // limit keeps k inside the mask buffer.
    if (c1 >= c0 && r1 >= r0 && (c1 - c0 + 1) * (r1 - r0 + 1) > FOOTPRINT_MASK_SIZE) return 0;
    // The mask sits in a shared cache and holds only until a call with other arguments.
    const u8* mask =
        GetFootprintMask(object->GetFootprintKind(), object->GetFootprintFlags(), offset, size);
    if (!mask) return 0;
    i32 k = 0;
    for (i32 cy = r0; cy <= r1; ++cy)
        for (i32 cx = c0; cx <= c1; ++cx, ++k) {
            PathMapCell& cell = cells[cx + cy * columns];
            if (mask[k] && !cell.object) cell.object = object;
        }
    return 1;
}

// A moving object holds the single cell at its position, not its footprint. If that cell is off
// the grid or taken, the result is 0 and the object stays uninserted.
i32 PathMap::AddMovingBlock(K2Object* object) {
    if (!object) return 0;
    if (object->IsInPathMap()) Inserted_Twice(38363, object);
    // Rows change bottomMargin pixels late: with 8-pixel cells the margin is 3, so y 18 is in row
    // 1 and y 19 in row 2. IsCellFree picks its cell the same way.
    PathMapCell* cell = At(X_Of(object) / cellWidth, (Y_Of(object) - bottomMargin) / cellHeight);
    if (!cell || cell->object) return 0;
    cell->object = object;
    object->SetFlags(PATHMAP_FLAG);
    ++insertedCount;
    return 1;
}

// Call it before the position changes, since the cell is worked out again from where the object is
// now.
i32 PathMap::SubMovingBlock(K2Object* object) {
    if (!object) return 0;
    if (!object->IsInPathMap()) {
        Report_System_Error(387362, "PathMap::SubMovingBlock, ID(%d), instance(%d) not inserted\n",
                            object->ID(), object->InstanceIndex());
    }
    PathMapCell* cell = At(X_Of(object) / cellWidth, (Y_Of(object) - bottomMargin) / cellHeight);
    if (!cell) return 0;
    if (cell->object == object) cell->object = nullptr;
    object->ClearFlags(PATHMAP_FLAG);
    --insertedCount;
    return 1;
}

// The count and the flag change even when no cell was cleared, so the object must be in the grid
// when this is called.
i32 PathMap::RemoveBlock(K2Object* object) {
    if (!object) return 0;
    i32 result = 1;
    i32 c0, c1, r0, r1;
    if (object->GetFootprintKind() == FOOTPRINT_RECT) {
        u32 ul = 0;
        u32 lr = 0;
        result = object->GetPathRect(&ul, &lr) ? 1 : 0;
        // Corners off the map are pulled to its edge here, where Insert_Rect refuses them.
        auto clamp = [](i32 v, i32 high) { return v < 0 ? 0 : (v > high ? high : v); };
        const i32 left = clamp(Packed_X(ul), mapWidth - 1);
        const i32 top = clamp(Packed_Y(ul), mapHeight - 1);
        const i32 right = clamp(Packed_X(lr), mapWidth - 1);
        const i32 bottom = clamp(Packed_Y(lr), mapHeight - 1);
        c0 = (left + halfWidth) / cellWidth;
        c1 = (right - rightMargin) / cellWidth;
        r0 = (top + halfHeight) / cellHeight;
        r1 = (bottom - bottomMargin) / cellHeight;
    } else {
        // A window of ten cells around the footprint's pixel values, as the
        // mask's own rounding may reach past the footprint.
        u32 offset = 0;
        u32 size = 0;
        object->GetFootprintOffset(&offset);
        object->GetFootprintSize(&size);
        const i32 cx = X_Of(object) / cellWidth;
        const i32 cy = Y_Of(object) / cellHeight;
        c0 = cx + Packed_X(offset) - 10;
        c1 = cx + Packed_X(size) + 10;
        r0 = cy + Packed_Y(offset) - 10;
        r1 = cy + Packed_Y(size) + 10;
    }
    // Only cells that hold this object are emptied, so a range wider than the footprint leaves the
    // claims of others alone.
    if (result) {
        if (c0 < 0) c0 = 0;
        if (r0 < 0) r0 = 0;
        if (c1 > columns - 1) c1 = columns - 1;
        if (r1 > rows - 1) r1 = rows - 1;
        for (i32 y = r0; y <= r1; ++y)
            for (i32 x = c0; x <= c1; ++x)
                if (cells[x + y * columns].object == object)
                    cells[x + y * columns].object = nullptr;
    }
    --insertedCount;
    object->ClearFlags(PATHMAP_FLAG);
    return result;
}

// A tile's block mask covers its 4 x 2 path cells, high nibble the upper row;
// a tile takes its cells from whatever stands there.
i32 PathMap::AddFixedBlock(K2Object* tile) {
    if (!tile) Report_System_Error(763525, "rect = NULL");
    if (!tile->IsTile()) Report_System_Error(2053270, "%s", "");
    u32 ul = 0;
    u32 lr = 0;
    const i32 mask = tile->GetPathRect(&ul, &lr);
    // An empty mask blocks nothing: that is a success, but the tile is not counted.
    if (mask == 0) return 1;
    const i32 left = Packed_X(ul);
    const i32 top = Packed_Y(ul);
    const i32 right = Packed_X(lr);
    const i32 bottom = Packed_Y(lr);
    auto outside = [&](i32 x, i32 y) { return x < 0 || y < 0 || x >= mapWidth || y >= mapHeight; };
    if (outside(left, top) || outside(right, bottom)) {
        Report_System_Error(37651,
                            "GetFixEffA error, ul(%d,%d), lr(%d,%d), width(%d), height(%d), "
                            "ID(%d), major(%d), minor(%d)",
                            left, top, right, bottom, mapWidth, mapHeight, tile->ID(),
                            tile->GetShapeCode(), tile->GetVariant());
    }
    const i32 c0 = (left + halfWidth) / cellWidth;
    const i32 c1 = (right - rightMargin) / cellWidth;
    const i32 r0 = (top + halfHeight) / cellHeight;
    const i32 r1 = (bottom - bottomMargin) / cellHeight;
    if (c1 < c0 || r1 < r0) return 1;
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 8) Report_System_Error(2053271, "%s", "");
    // The high bit is the first cell. Over a full 4 x 2 range, mask 0x96 blocks the outer two
    // cells of the upper row and the middle two of the lower.
    i32 bit = 0x80;
    for (i32 cy = r0; cy <= r1; ++cy)
        for (i32 cx = c0; cx <= c1; ++cx, bit >>= 1)
            if (mask & bit) cells[cx + cy * columns].object = tile;
    // The tile is counted but, unlike an object in AddBlock, gets no PATHMAP_FLAG.
    ++insertedCount;
    return 1;
}

// Rebuilds the units' share of the grid on loading; PATHMAP_FLAG on a unit tells that it was in
// the grid. When not loading there is nothing to do and the result is 1.
i32 PathMap_ReinsertAll(SaveLoadManager* s) {
    if (!s->IsLoading()) return 1;
    if (!InstTbl || !Path_Map) return 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || !o->IsInPathMap()) continue;
        // AddBlock and AddMovingBlock take a set flag for a second insert, so it is cleared first;
        // they set it again on success. A unit that is refused stays out with its flag clear.
        o->ClearFlags(PATHMAP_FLAG);
        if (o->IsMoving() && o->IsMoverBusy()) {
            Path_Map->AddMovingBlock(o);
        } else {
            Path_Map->AddBlock(o);
        }
    }
    return 1;
}
