/*
 * Holds the lists that one drawing of the battle view fills and then walks, and decides which
 * object covers which. The order of calls is clear, add, sort, draw. A mark on the object itself
 * stops a second listing, and clearing the lists resets only the counts, so whoever draws the
 * sorted list must also take each mark off, as Map::DrawView does.
 */
#include "world/map/map_draw_list.h"

#include <algorithm>

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/map/map_terrain.h"

DrawLists Draw_Lists = {};

namespace {

constexpr float DEPTH_SCALE = 1.7173f;

bool Code_In(i32 code, std::initializer_list<i32> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool Code_Between(i32 code, i32 low, i32 high) {
    return code >= low && code <= high;
}

i32 Tile_Layer(K2Object* o, i32 kind, i32 code) {
    // These codes are tested before the kind, so they get the same layers among TILE_KIND_BLOCKS
    // tiles as elsewhere.
    if (Code_Between(code, 58, 61)) return o->GetSortZ() == o->GetDrawZ() ? -100 : -157;
    if (kind == TILE_KIND_BLOCKS) {
        if (Code_In(code, {3, 4, 5, 6, 12, 13, 15, 16})) return -158;
        if (code == 7 || code == 8) return -159;
        return -103;
    }
    const i32 id = o->ID();
    return id == 7 || id == 8 ? -101 : -102;
}

}  // namespace

i32 GetDrawLayer(K2Object* o) {
    // The tests run from strongest to weakest: an object with a nonzero layer of its own gets 13
    // even when it is a unit or a shadow.
    if (o->GetLayer() != 0) return 13;
    if (o->IsUnit()) return 10;
    if (o->IsShadow()) return o->ShadowNeedsOffset() ? -100 : 8;
    const i32 kind = Tile_Kind(o);
    const i32 code = o->GetShapeCode();
    if (kind == TILE_KIND_HIGHER) return 6;
    if (kind == TILE_KIND_RAISED) {
        if (Code_In(code, {1, 2, 9, 10, 11, 14, 25, 26})) return -104;
        return Code_Between(code, 58, 61) ? 140 : 12;
    }
    const i32 id = o->ID();
    if (Code_Between(id, 13000, 13999)) return 14;
    if (Code_Between(id, 15001, 15005)) return 9;
    if (!o->IsTile()) return 11;
    return Tile_Layer(o, kind, code);
}

i32 Draw_Depth_Key(K2Object* o) {
    i16 p[3];
    o->GetPosition(p);
    // With y + z = 100 the height part is 171, so a unit of layer 10 gets 181 and a tile of layer
    // -102 gets 69 and is drawn before it.
    return GetDrawLayer(o) + static_cast<i32>(static_cast<float>(p[1] + p[2]) * DEPTH_SCALE);
}

bool CompareDrawOrder(K2Object* a, K2Object* b) {
    const i32 ka = Draw_Depth_Key(a);
    const i32 kb = Draw_Depth_Key(b);
    if (ka != kb) return ka < kb;
    i16 pa[3];
    i16 pb[3];
    // The comparison must stay strict: two objects equal in key and x give false both ways, as the
    // sort requires.
    return a->GetPosition(pa)[0] < b->GetPosition(pb)[0];
}

void Draw_Lists_Clear() {
    Draw_Lists.sortCount = 0;
    Draw_Lists.tiles.clear();
    Draw_Lists.footprintCount = 0;
}

void Draw_List_Add(K2Object* o) {
    if (o->DrawMark()) return;
    if (Draw_Lists.sortCount >= DRAW_SORT_MAX)
        Report_System_Error(DRAW_SORT_FULL_CODE, "TOO LARGE SORTLIST COUNT\n");
    o->SetDrawMark(1);
    Draw_Lists.sort[Draw_Lists.sortCount++] = o;
}

void Draw_List_Sort() {
    // Stable, so that objects with equal keys and equal x keep their
    // listing order on every machine.
    std::stable_sort(Draw_Lists.sort, Draw_Lists.sort + Draw_Lists.sortCount, CompareDrawOrder);
}

void Draw_Footprint_Add(K2Object* o) {
    // A structure beyond the limit is dropped quietly; it loses its footprint but stays in the
    // sorted list.
    if (Draw_Lists.footprintCount < DRAW_FOOTPRINT_MAX)
        Draw_Lists.footprints[Draw_Lists.footprintCount++] = o;
}
