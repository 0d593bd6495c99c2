// The battle view's position on the current map.
#include "core/object/k2object.h"
#include "world/map/map.h"

namespace {

i32 View_Columns(const Map& m) {
    return Packed_X(m.viewSizeCells);
}
i32 View_Rows(const Map& m) {
    return Packed_Y(m.viewSizeCells);
}

// Stores the view rectangle with its cells and the drawing offset.
void Set_View_Pixel(Map& m, i32 left, i32 top, i32 right, i32 bottom) {
    m.viewLeft = static_cast<u16>(left);
    m.viewTop = static_cast<u16>(top);
    m.viewRight = static_cast<i16>(right);
    m.viewBottom = static_cast<i16>(bottom);
    m.viewTopLeftCell = static_cast<i32>(Pack_XY(left / 64, top / 64));
    m.viewBottomRightCell = Pack_XY(right / 64, bottom / 64);
    m.drawOffsetX = static_cast<i16>(-left);
    m.drawOffsetY = static_cast<i16>(-top);
}

// The view stops with the last column's (row's) first pixel at its edge; a
// map smaller than the view keeps it at 0.
i32 Clamp_Edge(i32 v, i32 viewCells, i32 mapCells) {
    if (v + viewCells * 64 - 1 > (mapCells - 1) * 64) v = (mapCells - 1) * 64 - viewCells * 64 + 1;
    return v < 0 ? 0 : v;
}

}  // namespace

u32* Map_GetViewOrigin(u32* out) {
    *out = CurrentMap ? Pack_XY(CurrentMap->viewLeft, CurrentMap->viewTop) : 0;
    return out;
}

u32* Map_CopyViewOffset(u32* out) {
    *out = CurrentMap ? Pack_XY(CurrentMap->drawOffsetX, CurrentMap->drawOffsetY) : 0;
    return out;
}

void Map_ScrollTo(u32 topLeft) {
    Map* m = CurrentMap;
    if (!m) return;
    const i32 x = Clamp_Edge(Packed_X(topLeft), View_Columns(*m), m->objectColumns);
    const i32 y = Clamp_Edge(Packed_Y(topLeft), View_Rows(*m), m->objectRows);
    if (x == m->viewLeft && y == m->viewTop) return;
    Set_View_Pixel(*m, x, y, x + View_Columns(*m) * 64 - 1, y + View_Rows(*m) * 64 - 1);
}

void Map_CenterViewOn(u32 position) {
    if (!CurrentMap) return;
    Map_ScrollTo(Pack_XY(Packed_X(position) - View_Columns(*CurrentMap) * 32,
                         Packed_Y(position) - View_Rows(*CurrentMap) * 32));
}

i32 Map_InvalidateView() {
    return 1;
}
