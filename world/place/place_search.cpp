// The searches for a free position: rings of candidates around a point for
// a footprint box, and rings of object cells for a small free spot.
#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

// Looks for a free position by testing candidates outward from a point until the map accepts one.
// Map_SearchRing walks the outline of a growing rectangle; Map_FindPlaceNear,
// Map_FindPlaceNearObject and Map_SearchFreePlace prepare its box and bounds. Map_FindFreeSpot
// instead steps through object cells with a fixed 32-pixel square. In both, each candidate tried
// overwrites out, so it holds a result only when 1 is returned.
constexpr i32 MIN_RING_STEP = 16;
constexpr i32 SPOT_SIZE = 32;

// box0 and box1 are offsets from the candidate, and self is the unit that the unit scan leaves
// out.
struct Ring {
    u32 box0;
    u32 box1;
    i16 z;
    i32 zLevel;
    i32 usePathMap;
    i32 strict;
    MapPos* out;
    K2Object* self;

    // The candidate becomes the out position; 1 when its box is free there.
    bool Fits(i32 x, i32 y) const {
        *out = {Pack_XY(x, y), z};
        const u32 ul = Pack_XY(x + Packed_X(box0), y + Packed_Y(box0));
        const u32 lr = Pack_XY(x + Packed_X(box1), y + Packed_Y(box1));
        return CurrentMap->TestArea(ul, lr, out, zLevel, strict, usePathMap, nullptr, self) != 0;
    }
};

u32 Map_Max_Corner() {
    return Pack_XY(CurrentMap->terrainColumns * OBJECT_CELL_SIZE - 1,
                   CurrentMap->objectRows * OBJECT_CELL_SIZE - 1);
}

}  // namespace

i32 Map_SearchRing(u32 p, i16 z, i32 zLevel, u32 boxTopLeft, u32 boxBottomRight, MapPos* out,
                   u32 minCorner, u32 maxCorner, i32 usePathMap, i32 strict, K2Object* self) {
    if (!CurrentMap) return 0;
    const Ring ring{boxTopLeft, boxBottomRight, z, zLevel, usePathMap, strict, out, self};
    const i32 left = Packed_X(boxTopLeft);
    const i32 top = Packed_Y(boxTopLeft);
    const i32 right = Packed_X(boxBottomRight);
    const i32 bottom = Packed_Y(boxBottomRight);
    // Half the box width, but at least 16, used on both axes: a width of 80 steps by 40, a width
    // of 20 by 16.
    const i32 step = (right - left) / 2 > MIN_RING_STEP ? (right - left) / 2 : MIN_RING_STEP;
    i32 tx = Packed_X(p);
    i32 ty = Packed_Y(p);
    // The first rectangle is the single point p, so p is tested before anything around it.
    i32 bx = tx;
    i32 by = ty;
    for (;;) {
        // The sides move by whole steps, so counting from tx lands exactly on bx and the corners
        // are tested here.
        for (i32 x = tx; x <= bx; x += step)
            if (ring.Fits(x, by) || ring.Fits(x, ty)) return 1;
        for (i32 y = ty + 1; y <= by - 1; y += step)
            if (ring.Fits(tx, y) || ring.Fits(bx, y)) return 1;
        // Each side grows until the box would pass the bounds.
        const bool leftDone = tx - left - step < Packed_X(minCorner);
        const bool topDone = ty - top - step < Packed_Y(minCorner);
        const bool rightDone = bx + right + step > Packed_X(maxCorner);
        const bool bottomDone = by + bottom + step > Packed_Y(maxCorner);
        // The search gives up only when none of the four sides can grow. Otherwise at least one
        // moves by a step, which keeps the loop from repeating the same rectangle.
        if (leftDone && topDone && rightDone && bottomDone) return 0;
        if (!leftDone) tx -= step;
        if (!topDone) ty -= step;
        if (!rightDone) bx += step;
        if (!bottomDone) by += step;
    }
}

i32 Map_FindPlaceNear(u32 p, i16 z, i32 id, MapPos* out, i32 strict) {
    if (!CurrentMap) return 0;
    u32 ul = 0;
    u32 lr = 0;
    GetEffectiveArea(id, 1923, &ul, &lr);
    return Map_SearchRing(p, z, z, ul, lr, out, 0, Map_Max_Corner(), Is_Building_Style(id) ? 1 : 0,
                          strict);
}

i32 Map_FindPlaceNearObject(u32 p, i16 z, K2Object* object, MapPos* out) {
    if (!CurrentMap) return 0;
    u32 ul = 0;
    u32 lr = 0;
    if (!object->GetPathRect(&ul, &lr)) return 0;
    i16 at[3];
    object->GetPosition(at);
    const u32 box0 = Pack_XY(Packed_X(ul) - at[0], Packed_Y(ul) - at[1]);
    const u32 box1 = Pack_XY(Packed_X(lr) - at[0], Packed_Y(lr) - at[1]);
    return Map_SearchRing(p, z, z, box0, box1, out, 0, Map_Max_Corner(),
                          Is_Placed_In_PathMap(object) ? 1 : 0, 0, object);
}

i32 Map_SearchFreePlace(u32 p, i16 z, i32 zLevel, u32 topLeft, u32 bottomRight, MapPos* out,
                        i32 usePathMap) {
    if (!CurrentMap) return 0;
    return Map_SearchRing(p, z, zLevel, topLeft, bottomRight, out, 0, Map_Max_Corner(), usePathMap,
                          0);
}

i32 Map_FindFreeSpot(u32 p, i16 z, MapPos* out) {
    Map* m = CurrentMap;
    if (!m || !m->columns) return 0;
    const i32 column = Packed_X(p) / OBJECT_CELL_SIZE;
    // z is taken off y to find the row and added back to the candidate. With 64-pixel cells, y 200
    // and z 40 give row 2 and a candidate y of 128 + 16 + 40 = 184.
    const i32 row = (Packed_Y(p) - z) / OBJECT_CELL_SIZE;
    bool anyOnGrid = false;
    auto fits = [&](i32 c, i32 r) {
        if (c < 0 || r < 0 || c >= m->objectColumns || r >= m->objectRows) return false;
        anyOnGrid = true;
        const i32 x = c * OBJECT_CELL_SIZE;
        const i32 y = r * OBJECT_CELL_SIZE;
        *out = {Pack_XY(x + SPOT_SIZE / 2, y + SPOT_SIZE / 2 + z), z};
        // On success the z in out is replaced by the ground height there.
        return m->IsAreaFree(Pack_XY(x, y), Pack_XY(x + SPOT_SIZE, y + SPOT_SIZE), out, z) != 0;
    };
    // k starts at 1, so the cell holding p is not tried; the first ring is the 8 cells around it.
    for (i32 k = 1;; ++k) {
        anyOnGrid = false;
        for (i32 c = column - k; c <= column + k; ++c)
            if (fits(c, row - k) || fits(c, row + k)) return 1;
        for (i32 r = row - k + 1; r <= row + k - 1; ++r)
            if (fits(column - k, r) || fits(column + k, r)) return 1;
        // A ring with no cell on the grid ends the search; without this the loop would have no end
        // on a full map.
        if (!anyOnGrid) return 0;
    }
}
