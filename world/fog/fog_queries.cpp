// The sight queries of the fog grid.
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/map/map.h"

namespace {

constexpr i32 ALWAYS_VISIBLE_ID = 24000;

// Every query but the point sight answers visible while the fog is off.
bool No_Fog() {
    // The reveal flag alone is enough, so an existing grid may still be bypassed; past this test
    // the grid pointer can be used.
    return FogRevealFlag || !Fog_Grid;
}

i32 Sight_At(i32 cx, i32 cy) {
    return Fog_Grid->At(cx, cy).sight;
}

// Any of the cells cx0..cx1, cy0..cy1 inside the grid in sight (above 1).
bool Any_In_Sight(i32 cx0, i32 cy0, i32 cx1, i32 cy1) {
    for (i32 cy = cy0; cy <= cy1; ++cy) {
        for (i32 cx = cx0; cx <= cx1; ++cx) {
            // Cells run from 0 to w and 0 to h inclusive, so column w is still read. Cells over
            // the edge are skipped one by one, and a range wholly outside gives false.
            if (cx < 0 || cy < 0 || cx > Fog_Grid->w || cy > Fog_Grid->h) continue;
            if (Sight_At(cx, cy) > FOG_EXPLORED) return true;
        }
    }
    return false;
}

i32 Block_Sum(i32 cx, i32 cy) {
    return Sight_At(cx, cy) + Sight_At(cx + 1, cy) + Sight_At(cx, cy + 1) +
           Sight_At(cx + 1, cy + 1);
}

// A negative cell would read before the grid, as one past it reads after.
i32 Checked_Block_Sum(i32 cx, i32 cy) {
    // The limit is w here, not w + 1, because the block also reads the next column and row: cx = w
    // - 1 already reaches column w.
    if (cx < 0 || cy < 0 || cx >= Fog_Grid->w || cy >= Fog_Grid->h)
        Report_System_Error(487662, "Invalid Fog Position( %d, %d ), size( %d, %d )", cx, cy,
                            Fog_Grid->w, Fog_Grid->h);
    return Block_Sum(cx, cy);
}

}  // namespace

i32 Fog_GetCellSight(u32 cell) {
    if (No_Fog()) return FOG_FULL_CELL_SIGHT;
    return Checked_Block_Sum(Packed_X(cell), Packed_Y(cell));
}

i32 Fog_GetPointSight(u32 xy) {
    // Only the missing grid is tested, so the reveal flag does not change this answer.
    if (!Fog_Grid) return FOG_FULL_CELL_SIGHT;
    return Checked_Block_Sum(Packed_X(xy) / FOG_CELL, Packed_Y(xy) / FOG_CELL);
}

i32 Fog_CellSum(i32 column, i32 row) {
    if (No_Fog()) return FOG_FULL_CELL_SUM;
    i32 sum = 0;
    for (i32 cy = row; cy <= row + 1; ++cy) {
        // The column counts pairs of fog cells and the row single ones: column 5, row 4 sums the
        // six cells 10..12 by 4..5. Cells off the grid add nothing.
        for (i32 cx = 2 * column; cx <= 2 * column + 2; ++cx) {
            if (cx >= 0 && cy >= 0 && cx <= Fog_Grid->w && cy <= Fog_Grid->h)
                sum += Sight_At(cx, cy);
        }
    }
    return sum;
}

i32 IsPointInMap(u32 xy) {
    if (!CurrentMap) return 0;
    const i32 x = Packed_X(xy);
    const i32 y = Packed_Y(xy);
    // The upper edges are exclusive: 10 object columns accept x from 0 to 639.
    return x >= 0 && y >= 0 && x < CurrentMap->objectColumns * 64 &&
           y < CurrentMap->objectRows * 64;
}

i32 Fog_IsVisible(u32 xy) {
    if (No_Fog()) return 1;
    // This must come before the divisions, which round toward zero and would put a point just left
    // of the map in cell 0.
    if (!IsPointInMap(xy)) return 0;
    const i32 cx = Packed_X(xy) / FOG_CELL;
    const i32 cy = Packed_Y(xy) / FOG_CELL;
    return Any_In_Sight(cx, cy, cx + 1, cy + 1) ? 1 : 0;
}

i32 Fog_IsMapCellVisible(i32 column, i32 row) {
    if (No_Fog()) return 1;
    // A map cell is tested with its border, 3 x 3 fog cells: column 3, row 2 covers 6..8 by 4..6.
    // One cell in sight is enough.
    return Any_In_Sight(2 * column, 2 * row, 2 * column + 2, 2 * row + 2) ? 1 : 0;
}

i32 Fog_IsObjectVisible(K2Object* object) {
    if (No_Fog()) return 1;
    if (object->ID() == ALWAYS_VISIBLE_ID) return 1;
    // An attached object is judged by its target's position; without a target it is hidden. The
    // target's own attachment is not followed.
    if (object->IsAttached()) {
        object = object->GetAttachedTarget();
        if (!object) return 0;
    }
    i16 position[3] = {0, 0, 0};
    object->GetPosition(position);
    return Fog_IsVisible(Pack_XY(position[0], position[1]));
}
