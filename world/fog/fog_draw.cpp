// Drawing the fog over the battle view: structures remembered in fogged
// areas, then one fog piece for every 2 x 2 block of cells.
#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_templates.h"

namespace {

// Paints the local fog over the view in two passes: pictures of remembered structures first, then
// the fog pieces, so that the pieces shade the pictures as well. Both passes turn the clip box
// into a range of fog cells with Cells_Under and judge each cell by the 2 x 2 block that starts at
// it. Fog_Grid is read and not changed here; the frame set on Fog_Shape is changed from piece to
// piece.
constexpr i32 STRUCTURE_MARGIN = 6;  // cells beyond the clip box a picture may reach
constexpr u8 FOOTPRINT_HALF_X = 0x01;
constexpr u8 FOOTPRINT_HALF_Y = 0x10;

i32 Clamp(i32 v, i32 lo, i32 hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

struct FogCells {
    i32 x0, y0, x1, y1;
};

// The fog cells under the clip box, widened by `margin` cells, inside the grid.
FogCells Cells_Under(u32 a, u32 b, u32 o, i32 margin) {
    const i32 ox = Packed_X(o);
    const i32 oy = Packed_Y(o);
    // The last column and row are left out as block starts, because each block also reads cx + 1
    // and cy + 1.
    const i32 w = Fog_Grid->w - 1;
    const i32 h = Fog_Grid->h - 1;
    return {Clamp((Packed_X(a) - ox) / FOG_CELL - margin, 0, w),
            Clamp((Packed_Y(a) - oy) / FOG_CELL - margin, 0, h),
            Clamp((Packed_X(b) - ox) / FOG_CELL + margin, -1, w),
            Clamp((Packed_Y(b) - oy) / FOG_CELL + margin, -1, h)};
}

// Packs the four sights as base-4 digits, clockwise from the upper left: upper left explored (1)
// and the rest core (3) gives 64 + 48 + 12 + 3 = 127, and four cores give 255.
i32 Block_Index(i32 cx, i32 cy) {
    return Fog_Grid->At(cx, cy).sight * 64 + Fog_Grid->At(cx + 1, cy).sight * 16 +
           Fog_Grid->At(cx + 1, cy + 1).sight * 4 + Fog_Grid->At(cx, cy + 1).sight;
}

bool Block_In_Sight(i32 cx, i32 cy) {
    return Fog_Grid->At(cx, cy).sight > FOG_EXPLORED ||
           Fog_Grid->At(cx + 1, cy).sight > FOG_EXPLORED ||
           Fog_Grid->At(cx, cy + 1).sight > FOG_EXPLORED ||
           Fog_Grid->At(cx + 1, cy + 1).sight > FOG_EXPLORED;
}

void Draw_Remembered(u32 a, u32 b, u32 o) {
    const FogCells r = Cells_Under(a, b, o, STRUCTURE_MARGIN);
    for (i32 cy = r.y0; cy <= r.y1; ++cy) {
        for (i32 cx = r.x0; cx <= r.x1; ++cx) {
            const FogCell& cell = Fog_Grid->At(cx, cy);
            // One cell of the block in rim or core sight is enough to drop the remembered picture.
            if (!cell.structure || Block_In_Sight(cx, cy)) continue;
            const i32 id = cell.structure & 0xFFF;
            Shape* shape = GetStructureFogShape(id);
            if (!shape) continue;
            const u8 flags = Load_Definition(static_cast<u16>(id))->GetFootprintFlags();
            // Quadrants are 16 pixels wide: cx 2 with quadrant bit 0 set lies (4 + 1) * 16 = 80
            // pixels from the origin, or 88 with the footprint flag.
            const i32 x = Packed_X(o) + (2 * cx + (cell.quadrant & 1)) * 16 +
                          ((flags & FOOTPRINT_HALF_X) ? 8 : 0);
            const i32 y = Packed_Y(o) + (2 * cy + ((cell.quadrant >> 1) & 1)) * 16 +
                          ((flags & FOOTPRINT_HALF_Y) ? 8 : 0);
            shape->DrawClipped(a, b, x, y);
        }
    }
}

void Draw_Pieces(u32 a, u32 b, u32 o) {
    const FogCells r = Cells_Under(a, b, o, 0);
    for (i32 cy = r.y0; cy <= r.y1; ++cy) {
        for (i32 cx = r.x0; cx <= r.x1; ++cx) {
            const i32 index = Block_Index(cx, cy);
            const i32 frame = Fog_Frame_Table[index];
            if (frame == 0) continue;
            if (frame == FOG_FRAME_ALL_CORE) {
                // Four core cells make index 255, the one index accepted for this frame; another
                // means the frame table does not fit the sights.
                if (index != 0xFF) Report_System_Error(71286432, "Error, how come.... \n");
                continue;
            }
            Fog_Shape->SetFrame(frame);
            const i32 x = Packed_X(o) + FOG_CELL * cx;
            const i32 y = Packed_Y(o) + FOG_CELL * cy;
            // Black is drawn as it is; the other pieces through their
            // pixels' own shade, so the ground shows between them.
            if (frame == FOG_FRAME_NEVER_SEEN)
                Fog_Shape->DrawClipped(a, b, x, y);
            else
                Fog_Shape->DrawClippedBlended(a, b, x, y);
        }
    }
}

}  // namespace

void Fog_Draw(u32 clipUL, u32 clipLR, u32 origin) {
    if (FogRevealFlag || !Fog_Grid) return;
    Draw_Remembered(clipUL, clipLR, origin);
    // Without the shape the remembered structures are still drawn.
    if (Fog_Shape) Draw_Pieces(clipUL, clipLR, origin);
}

Shape* GetStructureFogShape(i32 id) {
    if (id < FOG_STRUCTURE_FIRST || id > FOG_STRUCTURE_LAST) return nullptr;
    ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(38884, "Load_Definition Error in GetDefaultEffectArea(%d)\n", id);
    char name[64];
    std::snprintf(name, sizeof name, "%s.MOT", def->GetName());
    // An unset hook counts as a failed load and is reported like one.
    Motion* motion = Motion_Hooks.getMotion ? Motion_Hooks.getMotion(id, name) : nullptr;
    if (!motion) Report_System_Error(38884, "MotionLoad Error in GetDefaultEffectArea(%d)\n", id);
    Shape* shape = Motion_Hooks.getShape ? Motion_Hooks.getShape(motion, 1, 1, 1) : nullptr;
    if (!shape) Report_System_Error(38885, "NULL shape in GetDefaultEffectArea(%d)\n", id);
    return shape;
}
