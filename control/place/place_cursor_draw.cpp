// The ghost of the structure being placed, its footprint cells tinted red
// where they are blocked and green where free, its outline green when it may
// stand there; and the footprints of the structures around it.
#include "control/command/command_queue.h"
#include "control/place/mask_cells.h"
#include "control/place/place_cursor.h"
#include "control/place/place_draw.h"
#include "control/place/place_kinds.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "world/fog/fog.h"
#include "world/map/map_draw_view.h"

namespace {

// Draws footprints in two ways: Draw shows the cursor's own structure from the mask and edges it
// holds, and DrawObjectFootprint rebuilds both in local buffers for a standing object. Map pixels
// become screen pixels by adding the view origin. In Draw the cell colours and the outline are
// decided apart, the cells by fog and occupants and the outline by the stored result, so a free
// site out of a build centre's reach shows green cells inside a red outline.
constexpr i32 GHOST_ALPHA = 200;
constexpr i32 CELL_ALPHA = 60;
constexpr i32 FOOTPRINT_ALPHA = 50;
constexpr float SMALL_GHOST_SCALE = 0.8f;
constexpr i32 SIGHT_PARTLY = 4;

// Kinds whose ghost is drawn smaller than their shape.
constexpr i32 SMALL_GHOST_KINDS[] = {1506, PLACE_ALLOY_EXTRACTOR, 1551};

bool Small_Ghost(i32 id) {
    for (i32 k : SMALL_GHOST_KINDS)
        if (k == id) return true;
    return false;
}

PlaceClip Clip_Of(u32 ul, u32 lr) {
    return {Packed_X(ul), Packed_Y(ul), Packed_X(lr), Packed_Y(lr)};
}

// The cell may be null only at sight 0, which returns before reading it. At sight 3 a unit in the
// cell leaves it free, at sight 5 it blocks, unless it is the builder itself.
bool Cell_Blocked(i32 sight, const PathMapCell* cell, K2Object* builder) {
    if (sight == 0) return true;
    K2Object* occupant = cell->object;
    if (sight <= SIGHT_PARTLY) return occupant && occupant->IsTile();
    return occupant && occupant != builder;
}

}  // namespace

i32 PlaceCursor::Draw(u32 clipTopLeft, u32 clipBottomRight, u32 viewOrigin) {
    // No map point means nothing to draw, which counts as success, so this comes before the ghost
    // test.
    if (MapPointX == MAP_POINT_NONE) return 1;
    if (!ghost) return 0;
    const PlaceClip clip = Clip_Of(clipTopLeft, clipBottomRight);
    const i32 ox = Packed_X(viewOrigin);
    const i32 oy = Packed_Y(viewOrigin);
    ghost->SetFrame(0);
    // A ghost rebuilt by a load has not been tinted yet, so the tint is set at each draw and not
    // only in SetOwner.
    PlaceGhostTint(ghost);
    // Only the picture shrinks; the cells and the outline keep the full footprint.
    ghost->SetScale(Small_Ghost(structureId) ? SMALL_GHOST_SCALE : 1.0f);
    ghost->SetColor(255.0f, 255.0f, 255.0f);
    ghost->DrawClippedAlpha(clipTopLeft, clipBottomRight, GHOST_ALPHA, x + ox, y + oy);

    const u32 ul = Pack_XY(boxLeft, boxTop);
    const u32 lr = Pack_XY(boxRight, boxBottom);
    const i32 columns = FootprintColumns(ul, lr);
    const i32 rows = FootprintRows(ul, lr);
    // The pointer may stand past the map's edge while a structure is placed:
    // there nothing is seen, and the fog has no cell to ask.
    const i32 sight = Path_Cell_At(x, y) ? Fog_GetPointSight(Pack_XY(x, y)) : 0;
    // May be null, and then any occupant blocks at full sight.
    K2Object* b = PlaceObjectAt(builder);
    const u32 red = Place_Colour(192, 0, 0);
    const u32 green = Place_Colour(0, 192, 0);
    // The offsets start at the box corner: with boxLeft -32 the second column has dx -16, so x 88
    // and a view origin of -40 put it at screen 32.
    For_Each_Mask_Cell(mask, columns, rows, boxLeft, boxTop, [&](i32 dx, i32 dy) {
        const PathMapCell* cell = Path_Cell_At(x + dx, y + dy);
        if (!cell) return;
        Place_Fill(clip, x + dx + ox, y + dy + oy, PATH_CELL_SIZE, PATH_CELL_SIZE, CELL_ALPHA,
                   Cell_Blocked(sight, cell, b) ? red : green);
    });
    Place_Outline(clip, horizontalEdges, verticalEdges, columns, rows, x + boxLeft + ox,
                  y + boxTop + oy, result ? Place_Colour(0, 255, 0) : Place_Colour(255, 0, 0));
    return 1;
}

void DrawObjectFootprint(K2Object* object, u32 viewOrigin) {
    const PlaceClip clip{0, 0, ViewRight, ViewBottom};
    const i32 ox = Packed_X(viewOrigin);
    const i32 oy = Packed_Y(viewOrigin);
    const u32 fill = Place_Colour(100, 100, 0);
    const u32 frame = Place_Colour(200, 200, 30);
    // A rectangular footprint needs no mask: its path rectangle is filled and framed directly.
    if (object->GetFootprintKind() == FOOTPRINT_RECT) {
        u32 ul = 0;
        u32 lr = 0;
        if (!object->GetPathRect(&ul, &lr)) return;
        const i32 l = Packed_X(ul) + ox;
        const i32 t = Packed_Y(ul) + oy;
        // Both corners belong to the rectangle, hence the 1: from 100 to 131 is 32 pixels.
        const i32 w = Packed_X(lr) - Packed_X(ul) + 1;
        const i32 h = Packed_Y(lr) - Packed_Y(ul) + 1;
        if (w <= 0 || h <= 0) return;
        Place_Fill(clip, l, t, w, h, FOOTPRINT_ALPHA, fill);
        // The opaque frame goes over the fill, and its far sides lie on the last row and column,
        // inside the rectangle.
        Place_Fill(clip, l, t, w, 1, -1, frame);
        Place_Fill(clip, l, t + h - 1, w, 1, -1, frame);
        Place_Fill(clip, l, t, 1, h, -1, frame);
        Place_Fill(clip, l + w - 1, t, 1, h, -1, frame);
        return;
    }
    u32 offset = 0;
    u32 size = 0;
    object->GetFootprintOffset(&offset);
    object->GetFootprintSize(&size);
    // What GetFootprintSize returns is used as the lower-right corner, not as a width and height.
    // The counts are then each tested for being positive, since -2 by -3 would give 6 cells and
    // pass the size limit.
    const i32 columns = FootprintColumns(offset, size);
    const i32 rows = FootprintRows(offset, size);
    // Its own buffers hold no more cells than the cursor's.
    if (columns <= 0 || rows <= 0 || columns * rows > MAX_BLOCK_INFO_SIZE) return;
    u8 mask[BLOCK_INFO_BYTES];
    u8 horizontal[BLOCK_EDGE_BYTES];
    u8 vertical[BLOCK_EDGE_BYTES];
    BuildBlockMask(mask, object->GetFootprintKind(), object->GetFootprintFlags(), offset, size);
    GetBlockOutline(mask, offset, size, horizontal, BLOCK_EDGE_BYTES, vertical, BLOCK_EDGE_BYTES);
    i16 at[3];
    object->GetPosition(at);
    const i32 left = at[0] + Packed_X(offset);
    const i32 top = at[1] + Packed_Y(offset);
    // The box corner is already part of left and top, so the cell offsets start at 0 here, unlike
    // in Draw.
    For_Each_Mask_Cell(mask, columns, rows, 0, 0, [&](i32 dx, i32 dy) {
        Place_Fill(clip, left + dx + ox, top + dy + oy, PATH_CELL_SIZE, PATH_CELL_SIZE,
                   FOOTPRINT_ALPHA, fill);
    });
    Place_Outline(clip, horizontal, vertical, columns, rows, left + ox, top + oy, frame);
}
