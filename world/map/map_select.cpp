// Drag selection: the units a rectangle on the screen catches, handed to
// the selection as the player expects (own mobile units first).
#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 UNSELECTABLE_ID = 1128;
constexpr i32 FULL_SIGHT = 18;

// The fog grid has two rows for each object row: object row 3 asks fog rows 6 and 7, and one of
// them in full sight is enough. Without a fog hook every cell counts as seen.
bool In_Sight(i32 column, i32 row) {
    if (!World_Hooks.Fog_CellSum) return true;
    return World_Hooks.Fog_CellSum(column, 2 * row) == FULL_SIGHT ||
           World_Hooks.Fog_CellSum(column, 2 * row + 1) == FULL_SIGHT;
}

// Both rectangles include their edges, so an object that only touches the drag rectangle is
// caught.
bool Overlaps(K2Object* o, i32 left, i32 top, i32 right, i32 bottom) {
    u32 ul = 0;
    u32 lr = 0;
    o->GetOccupyRect(&ul, &lr);
    return Packed_X(ul) <= right && Packed_X(lr) >= left && Packed_Y(ul) <= bottom &&
           Packed_Y(lr) >= top;
}

// Without the hook nothing is controllable, and the selection then falls back to a single object.
bool Controllable(K2Object* o) {
    return World_Hooks.CanUsePlayerControl && World_Hooks.CanUsePlayerControl(o->GetTeam());
}

i32 Clamp_To_Cells(i32 v, i32 high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

}  // namespace

// Sorts what the rectangle catches into own mobile units, the first own structure and the rest,
// then hands over the best of these groups. The corners are view pixels and become map pixels by
// adding the view's origin.
void Map::CollectSelectable(u32 screenTopLeft, u32 screenBottomRight) {
    if (!columns) return;
    const i32 left = Packed_X(screenTopLeft) + viewLeft;
    const i32 top = Packed_Y(screenTopLeft) + viewTop;
    const i32 right = Packed_X(screenBottomRight) + viewLeft;
    const i32 bottom = Packed_Y(screenBottomRight) + viewTop;

    K2Object* collected[MAP_SELECT_MAX];
    K2Object* mobile[MAP_SELECT_MAX];
    K2Object* structure = nullptr;
    i32 count = 0;
    i32 mobileCount = 0;
    // An object is listed in one cell but its rectangle may reach into others, so the walk takes
    // one more cell on each side. Overlaps then makes the exact test.
    const i32 c0 = Clamp_To_Cells(left / OBJECT_CELL_SIZE - 1, objectColumns - 1);
    const i32 c1 = Clamp_To_Cells(right / OBJECT_CELL_SIZE + 1, objectColumns - 1);
    const i32 r0 = Clamp_To_Cells(top / OBJECT_CELL_SIZE - 1, objectRows - 1);
    const i32 r1 = Clamp_To_Cells(bottom / OBJECT_CELL_SIZE + 1, objectRows - 1);
    for (i32 c = c0; c <= c1 && count < MAP_SELECT_MAX; ++c)
        for (i32 r = r0; r <= r1 && count < MAP_SELECT_MAX; ++r) {
            if (!In_Sight(c, r)) continue;
            for (u32 n = Cell(c, r)->first; n && count < MAP_SELECT_MAX; n = Node_At(n)->next) {
                K2Object* o = Node_At(n)->object;
                if (!o->IsUnit() || o->ID() == UNSELECTABLE_ID ||
                    !Overlaps(o, left, top, right, bottom))
                    continue;
                bool seen = false;
                for (i32 k = 0; k < count && !seen; ++k) seen = collected[k] == o;
                if (seen) continue;
                // Other players' units count here too. As mobileCount cannot pass count, the
                // loops' bound on count also protects the mobile array.
                collected[count++] = o;
                if (!Controllable(o)) continue;
                // Turrets are structures but are grouped with the mobile units.
                if (!o->IsStructure() || o->IsTurretKind()) {
                    mobile[mobileCount++] = o;
                } else if (!structure) {
                    structure = o;
                }
            }
        }
    if (count == 0 || !World_Hooks.SelectUnits) return;
    if (mobileCount > 0) {
        World_Hooks.SelectUnits(mobile, mobileCount, 1);
    } else {
        // With no own mobile unit just one object is selected: an own structure, or else the first
        // one caught, which is then not controllable.
        K2Object* one = structure ? structure : collected[0];
        World_Hooks.SelectUnits(&one, 1, 1);
    }
}
