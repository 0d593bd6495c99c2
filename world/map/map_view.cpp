// The battle view's position on the current map and its size in cells.
#include <cmath>

#include "core/object/k2object.h"
#include "engine/display/display_state.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"
#include "world/map/map_view_hooks.h"

namespace {

i32 View_Columns(const Map& m) {
    return Packed_X(m.viewSizeCells);
}
i32 View_Rows(const Map& m) {
    return Packed_Y(m.viewSizeCells);
}

// A hook may be empty until its owner fills it, so each call goes through this test.
void Call(void (*hook)()) {
    if (hook) hook();
}

// Map_ScrollTo stops with the last column's (row's) first pixel at the
// view's edge; a map smaller than the view keeps it at 0.
i32 Clamp_Edge(i32 v, i32 viewCells, i32 mapCells) {
    if (v < 0) v = 0;
    // With 100 map columns and 16 in view, the limit is 6336 - 1024 + 1 = 5313, and the view's
    // last pixel is then 6336, where column 99 begins.
    if (v + viewCells * 64 - 1 > (mapCells - 1) * 64) v = (mapCells - 1) * 64 - viewCells * 64 + 1;
    // A map smaller than the view makes the limit negative, so 0 has to be enforced again after
    // it.
    return v < 0 ? 0 : v;
}

// Map::ScrollBy reaches the map's last pixel.
i32 Clamp_Scroll(i32 v, i32 viewCells, i32 mapCells) {
    if (v < 0) v = 0;
    // For the same 100 and 16 columns the limit is 84 * 64 = 5376, and the view ends at pixel
    // 6399, the map's last.
    if (v + viewCells * 64 - 64 > (mapCells - 1) * 64) v = (mapCells - viewCells) * 64;
    return v < 0 ? 0 : v;
}

}  // namespace

// Moves the view and keeps its pixel edges, cell corners and draw offset in step, then has the
// screen follow. It does not clamp; ScrollBy and Map_ScrollTo do so before they call it.
i32 Map::SetViewPixel(u32 topLeft, u32 bottomRight) {
    const i32 left = static_cast<u16>(Packed_X(topLeft));
    const i32 top = static_cast<u16>(Packed_Y(topLeft));
    // Only the top left corner is compared. An unmoved view returns 0 and calls no hook.
    if (left == viewLeft && top == viewTop) return 0;
    const i32 right = Packed_X(bottomRight);
    const i32 bottom = Packed_Y(bottomRight);
    viewLeft = static_cast<u16>(left);
    viewTop = static_cast<u16>(top);
    viewRight = static_cast<i16>(right);
    viewBottom = static_cast<i16>(bottom);
    viewTopLeftCell = static_cast<i32>(Pack_XY(left / 64, top / 64));
    viewBottomRightCell = Pack_XY(right / 64, bottom / 64);
    drawOffsetX = static_cast<i16>(-left);
    drawOffsetY = static_cast<i16>(-top);
    const MapViewHooks& h = Map_View_Hooks;
    // The cursor is hidden before the repaint and shown again after it, so the hooks must stay in
    // this order.
    Call(h.HideGameMouse);
    Call(h.RefreshView);
    Call(h.MiniMap_UpdateViewFrame);
    Call(h.ShowGameMouse);
    return 1;
}

i32 Map::SetViewCell(u32 topLeftCell, u32 bottomRightCell) {
    const i32 left = Packed_X(topLeftCell) * 64;
    const i32 top = Packed_Y(topLeftCell) * 64;
    // The right and bottom edges are inclusive, hence the 63: cells 2 to 5 cover pixels 128 to
    // 383.
    return SetViewPixel(Pack_XY(left, top), Pack_XY(Packed_X(bottomRightCell) * 64 + 63,
                                                    Packed_Y(bottomRightCell) * 64 + 63));
}

// Also returns 0 when the clamp leaves the view where it was, as at the map's edge.
i32 Map::ScrollBy(i32 dx, i32 dy) {
    if (dx == 0 && dy == 0) return 0;
    const i32 left = Clamp_Scroll(viewLeft + dx, View_Columns(*this), objectColumns);
    const i32 top = Clamp_Scroll(viewTop + dy, View_Rows(*this), objectRows);
    return SetViewPixel(Pack_XY(left, top), Pack_XY(left + View_Columns(*this) * 64 - 1,
                                                    top + View_Rows(*this) * 64 - 1));
}

void Map::ResetView() {
    // The extra column covers the part of a cell that shows while the view stands between cells: a
    // width of 1024 gives 17 columns, 1000 gives 16.
    const i32 viewColumns = static_cast<i32>(static_cast<float>(Screen_Width) / 64.0f + 1.0f);
    const i32 viewRows =
        static_cast<i32>(static_cast<float>(Screen_Height - BATTLE_PANEL_HEIGHT) / 64.0f + 1.5f);
    viewSizeCells = Pack_XY(viewColumns, viewRows);
    // The origin is taken from the top left cell, so the view snaps back to a cell boundary: a
    // left edge of 130 is in cell 2 and becomes 128. No hook is called here.
    const i32 left = Packed_X(static_cast<u32>(viewTopLeftCell)) * 64;
    const i32 top = Packed_Y(static_cast<u32>(viewTopLeftCell)) * 64;
    const i32 right = left + viewColumns * 64 - 1;
    const i32 bottom = top + viewRows * 64 - 1;
    viewLeft = static_cast<u16>(left);
    viewTop = static_cast<u16>(top);
    viewRight = static_cast<i16>(right);
    viewBottom = static_cast<i16>(bottom);
    viewBottomRightCell = Pack_XY(right / 64, bottom / 64);
    drawOffsetX = static_cast<i16>(-left);
    drawOffsetY = static_cast<i16>(-top);
    scrolling = 0;
}

void Map_OnScreenResize() {
    if (CurrentMap) CurrentMap->ResetView();
}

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
    m->SetViewPixel(Pack_XY(x, y),
                    Pack_XY(x + View_Columns(*m) * 64 - 1, y + View_Rows(*m) * 64 - 1));
}

void Map_CenterViewOn(u32 position) {
    if (!CurrentMap) return;
    // Half a 64 pixel cell is 32, so this steps back half the view's size. Map_ScrollTo clamps the
    // result near the map's edges.
    Map_ScrollTo(Pack_XY(Packed_X(position) - View_Columns(*CurrentMap) * 32,
                         Packed_Y(position) - View_Rows(*CurrentMap) * 32));
}

i32 Map_InvalidateView() {
    return 1;
}
