// Drawing one rectangle of the battle view: the ground tiles, then the
// visible objects back to front, the fog over them, and the placement
// cursor with the footprints under it.
#include "world/map/map_draw_view.h"

#include <algorithm>

#include "core/defs/data_hooks.h"
#include "core/object/draw_state.h"
#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/input/keyboard_api.h"
#include "world/map/map.h"
#include "world/map/map_draw_list.h"
#include "world/map/map_terrain.h"
#include "world/map/map_view_hooks.h"
#include "world/map/terrain_tiles.h"
#include "world/world_hooks.h"

i32 ViewRight = 639;
// 480 - 156 + 31 = 355 is the last row until the battle's screen sets its own limits.
i32 ViewBottom = 480 - BATTLE_PANEL_HEIGHT + VIEW_ROWS_IN_PANEL;
i32 Map_Debug_Step = 0;

namespace {

constexpr i32 PLACE_MARGIN = 32;
constexpr i32 PLACE_STRUCTURE_ID = 1117;
constexpr i32 CHARGE_MARGIN_CELLS = 3;
constexpr i32 OBJECT_MARGIN_CELLS = 2;

struct Rect {
    i32 left, top, right, bottom;
};

// Edges count as inside, so two rectangles that share just one border pixel overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

i32 Clamp(i32 v, i32 high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

i32 Cell_Visible(i32 column, i32 row) {
    // Without a fog hook each cell counts as visible, and Object_Visible treats objects the same
    // way.
    return World_Hooks.Fog_IsMapCellVisible ? World_Hooks.Fog_IsMapCellVisible(column, row) : 1;
}

bool Object_Visible(K2Object* o) {
    return !World_Hooks.Fog_IsObjectVisible || World_Hooks.Fog_IsObjectVisible(o);
}

// The box of the object's first shape (action 1, minor 1, frame 1, or its
// current shape when it has no motion table), scaled and placed at a point.
bool Shape_Box_Of(K2Object* shapeOwner, K2Object* scaled, const i16* at, Rect* out) {
    Shape* shape = nullptr;
    Motion* motion = shapeOwner->GetMotionTable();
    if (motion && Motion_Hooks.getShape) shape = Motion_Hooks.getShape(motion, 1, 1, 1);
    if (!shape) shape = shapeOwner->GetShape();
    if (!shape) return false;
    u32 ul = 0;
    u32 lr = 0;
    // The scale comes from the object being placed, not from the shape's owner, so an offset
    // shadow uses its owner's shape at the shadow's own scale. A missing shape or box makes the
    // caller treat the object as outside.
    if (!shape->GetBox(0.0f, scaled->GetScaleX(), scaled->GetScaleY(), &ul, &lr)) return false;
    *out = {at[0] + Packed_X(ul), at[1] + Packed_Y(ul), at[0] + Packed_X(lr), at[1] + Packed_Y(lr)};
    return true;
}

// Whether the object's drawing box overlaps a rectangle of map pixels. An
// image effect attached to an object stands for that object; a shadow that
// follows its owner has the owner's shape at its own place.
bool IsObjectInRect(K2Object* o, const Rect& r) {
    i16 at[3];
    K2Object* shapeOwner = o;
    K2Object* placed = o;
    if (o->IsAttached()) {
        placed = o->GetAttachedTarget();
        // An attached effect whose target is gone has no place to test and counts as outside the
        // rectangle.
        if (!placed) return false;
        shapeOwner = placed;
    } else if (o->IsShadow() && o->ShadowNeedsOffset() && o->GetOwner()) {
        shapeOwner = o->GetOwner();
    }
    placed->GetPosition(at);
    Rect box{};
    return Shape_Box_Of(shapeOwner, placed, at, &box) && Overlap(box, r);
}

// A MAJOR_BATCHFXIMG object always counts as charged, a weapon by its own flags and a unit by the
// flags of its current weapon; a unit without a weapon does not count.
bool Has_Charge(K2Object* o) {
    if (o->GetMajorType() == MAJOR_BATCHFXIMG) return true;
    if (o->IsWeapon()) return o->GetChargeFlags() != 0;
    if (!o->IsUnit()) return false;
    K2Object* weapon = o->GetCurrentWeapon();
    return weapon && weapon->GetChargeFlags() != 0;
}

template <class Visit>
void Each_Object(MapNode* cell, Visit visit) {
    // Index 0 ends the chain. The next link is read after the visit, so a visitor must not unlink
    // or free the node it is given.
    for (u32 n = cell->first; n; n = Node_At(n)->next) visit(Node_At(n)->object);
}

}  // namespace

void Map::ListTerrain(i32 left, i32 top, i32 right, i32 bottom) {
    const i32 c1 = right / TERRAIN_CELL_WIDTH;
    const i32 r1 = bottom / TERRAIN_CELL_HEIGHT;
    for (i32 r = top / TERRAIN_CELL_HEIGHT; r <= r1; ++r)
        for (i32 c = left / TERRAIN_CELL_WIDTH; c <= c1; ++c) {
            const CellTiles run = Terrain_CellTiles(c, r);
            if (run.count == 0) continue;
            // A cell whose fog sum is 0 is skipped with its whole run of tiles.
            if (World_Hooks.Fog_CellSum && World_Hooks.Fog_CellSum(c, r) == 0) continue;
            for (i32 k = 0; k < run.count; ++k) {
                K2Object* tile = Terrain_Tile(run.first + k);
                if (!tile) continue;
                // Only the first tile of a cell's run can join the depth-sorted list, where a
                // raised tile can cover objects or be covered by them. The rest are ground and go
                // to the flat list, which DrawView draws before any sorted object.
                if (k == 0 && Is_Raised_Tile(tile))
                    Draw_List_Add(tile);
                else
                    Draw_Lists.tiles.push_back(tile);
            }
        }
}

// Cells under the rectangle give up their objects without a box test; the two cells of margin on
// each side give only objects whose drawing box reaches into the rectangle. If the rectangle
// covers columns 3 to 5, columns 1 to 7 are scanned and 1, 2, 6 and 7 are margin. A partial
// drawing does not ask for the sight of the cell, but Object_Visible still applies to each object.
void Map::ListObjects(i32 left, i32 top, i32 right, i32 bottom, bool partial) {
    const Rect redraw{left, top, right, bottom};
    const Rect own{left / OBJECT_CELL_SIZE, top / OBJECT_CELL_SIZE, right / OBJECT_CELL_SIZE,
                   bottom / OBJECT_CELL_SIZE};
    const i32 c0 = Clamp(own.left - OBJECT_MARGIN_CELLS, objectColumns - 1);
    const i32 c1 = Clamp(own.right + OBJECT_MARGIN_CELLS, objectColumns - 1);
    const i32 r0 = Clamp(own.top - OBJECT_MARGIN_CELLS, objectRows - 1);
    const i32 r1 = Clamp(own.bottom + OBJECT_MARGIN_CELLS, objectRows - 1);
    for (i32 r = r0; r <= r1; ++r)
        for (i32 c = c0; c <= c1; ++c) {
            MapNode* cell = Cell(c, r);
            const bool inside = c >= own.left && c <= own.right && r >= own.top && r <= own.bottom;
            // The draw flag counts only for cells under the rectangle; margin cells are examined
            // whatever their flag says.
            if (inside && !cell->drawFlag) continue;
            // Every object, in the view or in its margin, goes by the sight
            // of the cell it stands in.
            const bool seen = partial || Cell_Visible(c, r);
            if (inside) {
                Each_Object(cell, [&](K2Object* o) {
                    if (o->IsTile()) Report_System_Error(DRAW_TILE_IN_OBJECT_CELL_CODE, "%s", "");
                    if (seen && Object_Visible(o)) Draw_List_Add(o);
                });
                continue;
            }
            if (!seen) continue;
            Each_Object(cell, [&](K2Object* o) {
                // The cheap tests come first, so the shape box is worked out only for an unlisted,
                // visible object.
                if (o->IsTile() || o->DrawMark() || !Object_Visible(o)) return;
                if (IsObjectInRect(o, redraw)) Draw_List_Add(o);
            });
        }
}

// Adds charged objects from a margin of three cells, one wider than that of ListObjects and
// without a box test. It runs after ListObjects, whose marks keep objects already listed from
// being examined again.
void Map::ListCharged(i32 left, i32 top, i32 right, i32 bottom) {
    const i32 c0 = Clamp(left / OBJECT_CELL_SIZE - CHARGE_MARGIN_CELLS, objectColumns - 1);
    const i32 c1 = Clamp(right / OBJECT_CELL_SIZE + CHARGE_MARGIN_CELLS, objectColumns - 1);
    const i32 r0 = Clamp(top / OBJECT_CELL_SIZE - CHARGE_MARGIN_CELLS, objectRows - 1);
    const i32 r1 = Clamp(bottom / OBJECT_CELL_SIZE + CHARGE_MARGIN_CELLS, objectRows - 1);
    for (i32 r = r0; r <= r1; ++r)
        for (i32 c = c0; c <= c1; ++c)
            Each_Object(Cell(c, r), [](K2Object* o) {
                if (!o->DrawMark() && Has_Charge(o)) Draw_List_Add(o);
            });
}

// Runs one drawing in a fixed order: fill the lists, sort, draw tiles, objects and fog, then the
// footprints and the cursor on top. The marks set while listing are taken off while drawing, so a
// new exit between the two steps would leave objects marked and missing from the next drawing.
i32 Map::DrawView(u32 screenTopLeft, u32 screenBottomRight) {
    if (Map_Debug_Step) Keyboard_Wait_Key();
    Draw_Lists_Clear();
    Rect screen{0, 0, ViewRight, ViewBottom};
    // A rectangle from x 100 to 149 has width 49 and is drawn alone; one from 100 to 150 has width
    // 50 and redraws the whole view.
    const bool partial = Packed_X(screenBottomRight) - Packed_X(screenTopLeft) < DRAW_PARTIAL_WIDTH;
    if (partial) {
        screen = {std::max<i32>(Packed_X(screenTopLeft), 0),
                  std::max<i32>(Packed_Y(screenTopLeft), 0),
                  std::min<i32>(Packed_X(screenBottomRight), ViewRight),
                  std::min<i32>(Packed_Y(screenBottomRight), ViewBottom)};
        // Nothing is left after trimming to the view. No mark has been set and no scene begun yet,
        // so there is nothing to undo.
        if (screen.left > screen.right || screen.top > screen.bottom) return 1;
    }
    // The cast turns 0x8000 into -32768, the value those 16 bits have as a signed coordinate;
    // compared as plain 32768 it would not match.
    K2Object* picked = Packed_X(mouseMapPosition) == static_cast<i16>(MOUSE_OFF_MAP)
                           ? nullptr
                           : PickObjectAt(Packed_X(mouseMapPosition), Packed_Y(mouseMapPosition));
    // The highlight is set before any object is drawn and goes back to -1 at the end, so it holds
    // only during this drawing.
    Highlight_Instance = picked ? picked->InstanceIndex() : -1;

    // Adding the view's corner turns screen pixels into map pixels; the listing steps work in map
    // pixels, the clip values below in screen pixels.
    const Rect map{screen.left + viewLeft, screen.top + viewTop, screen.right + viewLeft,
                   screen.bottom + viewTop};
    // Without a map grid the lists stay empty, but the scene is still begun and ended and the
    // refresh rectangle reset.
    if (columns) {
        ListTerrain(map.left, map.top, map.right, map.bottom);
        ListObjects(map.left, map.top, map.right, map.bottom, partial);
        if (partial) ListCharged(map.left, map.top, map.right, map.bottom);
    }
    Draw_List_Sort();

    const DriverTable& d = Driver_Table;
    if (d.Drv_Set_Viewport)
        d.Drv_Set_Viewport(screen.left, screen.top, screen.right, screen.bottom);
    if (d.Drv_Begin_Scene) d.Drv_Begin_Scene();
    const u32 clipUL = Pack_XY(screen.left, screen.top);
    const u32 clipLR = Pack_XY(screen.right, screen.bottom);
    const u32 wholeLR = Pack_XY(ViewRight, ViewBottom);
    const u32 origin = Pack_XY(drawOffsetX, drawOffsetY);
    // Tiles are drawn in reverse of their listing, so within one cell the tile listed first ends
    // up on top of the later ones.
    for (auto t = Draw_Lists.tiles.rbegin(); t != Draw_Lists.tiles.rend(); ++t)
        (*t)->Draw(clipUL, clipLR, origin);

    const MapViewHooks& h = Map_View_Hooks;
    const bool placing = h.PlaceCursor_Active && h.PlaceCursor_Active();
    Rect placeArea{};
    if (placing) {
        u32 ul = 0;
        u32 lr = 0;
        if (h.PlaceCursor_Area) h.PlaceCursor_Area(&ul, &lr);
        // The area is widened by 32 on each side, so structures near the cursor show their
        // footprints too, not just those under it.
        placeArea = {Packed_X(ul) - PLACE_MARGIN, Packed_Y(ul) - PLACE_MARGIN,
                     Packed_X(lr) + PLACE_MARGIN, Packed_Y(lr) + PLACE_MARGIN};
    }
    for (i32 k = 0; k < Draw_Lists.sortCount; ++k) {
        K2Object* o = Draw_Lists.sort[k];
        if (placing && (o->IsStructure() || o->ID() == PLACE_STRUCTURE_ID)) {
            u32 ul = 0;
            u32 lr = 0;
            o->CalcDrawUL(&ul);
            o->CalcDrawLR(&lr);
            if (Overlap({Packed_X(ul), Packed_Y(ul), Packed_X(lr), Packed_Y(lr)}, placeArea))
                Draw_Footprint_Add(o);
        }
        // In a partial drawing these effects are clipped to the whole view instead of the small
        // rectangle, so they may draw beyond it.
        const bool wholeView = partial && o->GetMajorType() == MAJOR_BATCHFXIMG;
        o->Draw(wholeView ? 0 : clipUL, wholeView ? wholeLR : clipLR, origin);
        // Without this the object would still count as listed, and Draw_List_Add would skip it in
        // the next drawing.
        o->SetDrawMark(0);
    }
    if (World_Hooks.Fog_Draw) World_Hooks.Fog_Draw(clipUL, clipLR, origin);
    if (placing) {
        // Footprints were gathered during the object loop but are drawn only now, so neither the
        // objects nor the fog cover them.
        for (i32 k = 0; k < Draw_Lists.footprintCount; ++k)
            if (h.DrawObjectFootprint) h.DrawObjectFootprint(Draw_Lists.footprints[k]);
        if (h.PlaceCursor_Draw) h.PlaceCursor_Draw();
    }
    if (d.Drv_End_Scene) d.Drv_End_Scene();
    ResetRefreshRect();
    Highlight_Instance = -1;
    return 1;
}

void Map::ResetRefreshRect() {
    // The limits are inverted, which makes the rectangle empty: widening it by minimum and maximum
    // with a first point at x 40 gives left 40 and right 40.
    refreshLeft = 32767;
    refreshTop = 32767;
    refreshRight = -32768;
    refreshBottom = -32768;
}
