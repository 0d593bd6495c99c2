// Object queries on the object grid: what stands at a point, near a point
// or in a rectangle. Each looks only at the few cells around its area.
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/map/map_walk.h"
#include "world/world_hooks.h"

namespace {

// Widens an object's occupied rectangle on each side, so a near miss still picks it.
constexpr i32 PICK_MARGIN = 10;
constexpr u8 FOOTPRINT_KIND_RECT = 15;

struct Point {
    i32 x, y, z;
};
Point Position_Of(K2Object* o) {
    i16 p[3];
    o->GetPosition(p);
    return {p[0], p[1], p[2]};
}

// Edges count as inside. A rectangle from 100,100 to 140,120 with grow 10 accepts x from 90 to 150
// and y from 90 to 130.
bool Rect_Has(u32 ul, u32 lr, i32 x, i32 y, i32 grow) {
    return x >= Packed_X(ul) - grow && x <= Packed_X(lr) + grow && y >= Packed_Y(ul) - grow &&
           y <= Packed_Y(lr) + grow;
}

bool Occupies(K2Object* o, i32 x, i32 y, i32 grow) {
    u32 ul = 0;
    u32 lr = 0;
    o->GetOccupyRect(&ul, &lr);
    return Rect_Has(ul, lr, x, y, grow);
}

// The tests a pickable object passes at a point.
bool Pickable(K2Object* o, i32 x, i32 y, i32 any) {
    if (!o->IsUnit() && !o->IsWeapon()) return false;
    if (o->GetDockState() != 0 || !Occupies(o, x, y, PICK_MARGIN)) return false;
    // A cloaked object is found only if any is set or its team is allied with the local one.
    return any || !o->IsCloaked() || Team_IsAllied(Local_Team(), o->GetTeam());
}

// The nodes of one cell from the last to the first.
template <class Test>
K2Object* Last_First(MapNode* cell, Test test) {
    // Objects inserted later are tested first, and a missing cell ends the loop at once. A test
    // that keeps returning false visits the whole cell, which several callers use to count or
    // compare. The link is read after the test returns, so a test must not remove the object it is
    // given.
    for (u32 n = cell ? cell->last : 0; n; n = Node_At(n)->prev) {
        K2Object* o = Node_At(n)->object;
        if (test(o)) return o;
    }
    return nullptr;
}

// Tests the object's position point, not the rectangle it occupies.
bool In_Box(K2Object* o, i32 left, i32 top, i32 right, i32 bottom) {
    const Point p = Position_Of(o);
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

// Searches the point's own cell first, then the others in range, since an object listed in a
// neighbouring cell can reach over the point. The first match wins, which need not be the nearest.
template <class Test>
K2Object* Map::Find_Near(i32 x, i32 y, Test test) {
    if (!columns) return nullptr;
    const i32 cx = x / OBJECT_CELL_SIZE;
    const i32 cy = y / OBJECT_CELL_SIZE;
    if (K2Object* o = Last_First(Cell(cx, cy), test)) return o;
    const CellRange range = Cells_Of(*this, x, y, x, y, 1);
    for (i32 c = range.c0; c <= range.c1; ++c)
        for (i32 r = range.r0; r <= range.r1; ++r) {
            // This cell was already searched above.
            if (c == cx && r == cy) continue;
            if (K2Object* o = Last_First(Cell(c, r), test)) return o;
        }
    return nullptr;
}

K2Object* Map::FindObjectAtPoint(i32 x, i32 y, i32 any) {
    return Find_Near(x, y, [&](K2Object* o) { return Pickable(o, x, y, any); });
}

// Uses no margin, unlike the picking tests: the point must lie within the occupied rectangle.
K2Object* Map::FindObjectOfTypeAt(i32 x, i32 y, i32 id) {
    return Find_Near(x, y, [&](K2Object* o) { return o->ID() == id && Occupies(o, x, y, 0); });
}

K2Object* Map::FindDamagedObjectAt(i32 x, i32 y, i32 any) {
    return Find_Near(
        x, y, [&](K2Object* o) { return Pickable(o, x, y, any) && o->GetHP() != o->GetMaxHP(); });
}

// The nearest candidate wins, among equally near ones the higher; on equal
// keys the first found stays.
K2Object* Map::PickObjectAt(i32 x, i32 y) {
    // The test below rejects every object on purpose, so all cells in range are compared and the
    // result builds up in best.
    if (!columns) return nullptr;
    K2Object* best = nullptr;
    i64 bestKey = 0;
    const CellRange range = Cells_Of(*this, x, y, x, y, 1);
    for (i32 c = range.c0; c <= range.c1; ++c)
        for (i32 r = range.r0; r <= range.r1; ++r)
            Last_First(Cell(c, r), [&](K2Object* o) {
                // Without a shape there is no frame box to measure the distance to.
                Shape* shape = o->GetShape();
                if (!shape || !Pickable(o, x, y, 0)) return false;
                const ShapeBox box = shape->GetFrameBox();
                const Point p = Position_Of(o);
                // The distance runs to the middle of the frame box, not to the object's position.
                const i64 dx = p.x + (box.left + box.right) / 2 - x;
                const i64 dy = p.y + (box.top + box.bottom) / 2 - y;
                const i64 distance =
                    std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                // Distance fills the upper bits and height the lower 16. As z comes from an i16,
                // 32767 - z stays within 0 to 65535 and cannot spill into the distance. At
                // distance 5, z = 0 gives 360447 and z = 100 gives 360347, so the higher object
                // wins.
                const i64 key = (distance << 16) | (32767 - p.z);
                if (!best || key < bestKey) {
                    best = o;
                    bestKey = key;
                }
                return false;
            });
    return best;
}

// No box test follows the walk, so a unit in a visited cell counts even if it stands beyond w or
// h. The object itself is not left out.
i32 Map::CountAlliedUnitsNear(K2Object* object, i32 w, i32 h, i32 team) {
    if (!columns || !object) return 0;
    const Point p = Position_Of(object);
    i32 count = 0;
    Walk(*this, Cells_Of(*this, p.x - w, p.y - h, p.x + w, p.y + h, 1), [&](K2Object* o) {
        if (o->IsUnit() && Team_IsAllied(team, o->GetTeam())) ++count;
        return false;
    });
    return count;
}

i32 Map_HasStandingUnitNear(K2Object* object, i32 x, i32 y) {
    Map* m = CurrentMap;
    if (!m || !m->columns) return 0;
    // The box only chooses the cells; the circle test at the end decides. The asking object and
    // units that are moving, carried or on layer 0 do not count.
    return Walk(*m, Cells_Of(*m, x - 5, y - 5, x + 5, y + 5, 1), [&](K2Object* o) {
               if (o == object || !o->IsUnit() || o->GetLayer() == 0 || o->IsMoving() ||
                   o->GetCarrierIndex() != -1)
                   return false;
               const Point p = Position_Of(o);
               const i64 dx = p.x - x;
               const i64 dy = p.y - y;
               // Squares are compared, which saves the root, and the limit is strict: offsets 18
               // and 24 give 900 and fail, 17 and 24 give 865 and pass.
               return dx * dx + dy * dy < 30 * 30;
           }) != nullptr;
}

// Finds the first enemy the walk meets, not the closest. The rectangle's edges are included, and
// out is written only on success, so callers must check the return value.
i32 Map::FindEnemyUnitInRect(i32 team, u32 topLeft, u32 bottomRight, K2Object** out) {
    if (!columns) return 0;
    const i32 left = Packed_X(topLeft);
    const i32 top = Packed_Y(topLeft);
    const i32 right = Packed_X(bottomRight);
    const i32 bottom = Packed_Y(bottomRight);
    K2Object* found = Walk(*this, Cells_Of(*this, left, top, right, bottom, 0), [&](K2Object* o) {
        return o->IsUnit() && !Team_IsAllied(team, o->GetTeam()) &&
               In_Box(o, left, top, right, bottom);
    });
    if (!found) return 0;
    if (out) *out = found;
    return 1;
}

// A square, not a circle: centre 200,300 with r = 50 searches x from 150 to 250 and y from 250 to
// 350.
i32 Map::FindEnemyUnitNear(i32 team, u32 centre, i32 r, K2Object** out) {
    const i32 x = Packed_X(centre);
    const i32 y = Packed_Y(centre);
    return FindEnemyUnitInRect(team, Pack_XY(x - r, y - r), Pack_XY(x + r, y + r), out);
}

// Stores at most n units; a full array and an exact fit look the same to the caller. The count is
// written even when nothing was searched.
i32 Map::CollectUnitsInRect(u32 topLeft, u32 bottomRight, K2Object** array, i32 n, i32* count) {
    i32 found = 0;
    if (columns && n > 0) {
        const i32 left = Packed_X(topLeft);
        const i32 top = Packed_Y(topLeft);
        const i32 right = Packed_X(bottomRight);
        const i32 bottom = Packed_Y(bottomRight);
        Walk(*this, Cells_Of(*this, left, top, right, bottom, 1), [&](K2Object* o) {
            if (o->IsUnit() && In_Box(o, left, top, right, bottom)) array[found++] = o;
            // Stopping as soon as the array is full keeps the next unit from being written past
            // its end.
            return found >= n;
        });
    }
    if (count) *count = found;
    return found;
}

i32 Map::FootprintNearKiOre(i32 id, u32 position) {
    ObjectDef* def = Load_Definition(static_cast<u16>(id));
    if (!def) Report_System_Error(4873623, "Load_Defifnition( %d ) ERROR in Map::CanPlace\n", id);
    const bool structure = id >= 1501 && id <= 1999;
    // Structures, and definitions with a flag of 0x38 whose footprint is not of the rectangle
    // kind, use their own footprint. The rest depend on the area hook, and without an answer from
    // it the result is 0.
    const bool fixed =
        structure || ((def->GetFlags() & 0x38) && def->GetFootprintKind() != FOOTPRINT_KIND_RECT);
    u32 ul = 0;
    u32 lr = 0;
    if (fixed) {
        ul = Pack_XY(def->GetFootprintLeft(), def->GetFootprintTop());
        lr = Pack_XY(def->GetFootprintRight(), def->GetFootprintBottom());
    } else if (!World_Hooks.GetEffectiveArea || !World_Hooks.GetEffectiveArea(id, 0, &ul, &lr)) {
        return 0;
    }
    if (!columns) return 0;
    const i32 x = Packed_X(position);
    const i32 y = Packed_Y(position);
    // The footprint is relative to the position, so both are added here. A matching unit anywhere
    // in the visited cells is enough; its exact position is not compared.
    return Walk(*this,
                Cells_Of(*this, x + Packed_X(ul), y + Packed_Y(ul), x + Packed_X(lr),
                         y + Packed_Y(lr), 1),
                [](K2Object* o) { return o->IsUnit() && o->ID() >= 1556 && o->ID() <= 1559; }) !=
           nullptr;
}

// Stricter than the footprint test: only id 1559 counts, and its position must lie inside the
// square.
i32 Map::IsNearKiOreSite(u32 centre, i32 r) {
    if (!columns) return 0;
    const i32 left = Packed_X(centre) - r;
    const i32 top = Packed_Y(centre) - r;
    const i32 right = Packed_X(centre) + r;
    const i32 bottom = Packed_Y(centre) + r;
    return Walk(*this, Cells_Of(*this, left, top, right, bottom, 0), [&](K2Object* o) {
               return o->IsUnit() && o->ID() == 1559 && In_Box(o, left, top, right, bottom);
           }) != nullptr;
}

// Here c and r count squares of 32 units, two to a grid cell each way. For c = 3, r = 1, a
// structure at 116,56 has offsets 20 and 24 and lands in quadrant 3.
void Map::RememberFogStructure(i32 c, i32 r, FogStructureMemo* out) {
    MapNode* cell = Cell(c / 2, r / 2);
    // The signs are tested separately because -1 / 2 is 0 and would name a real cell. On this
    // return out keeps its old contents.
    if (!cell || c < 0 || r < 0) return;
    K2Object* structure = nullptr;
    i32 quadrant = 0;
    Last_First(cell, [&](K2Object* o) {
        // Once one structure is found the rest are passed over, so the last inserted wins.
        if (structure || !o->IsStructure()) return false;
        const Point p = Position_Of(o);
        const i32 fx = p.x - c * 32;
        const i32 fy = p.y - r * 32;
        if (fx < 0 || fx > 31 || fy < 0 || fy > 31) return false;
        structure = o;
        // Quadrants number left to right, then down: 0 and 1 above, 2 and 3 below.
        quadrant = fx < 16 ? (fy <= 15 ? 0 : 2) : (fy <= 15 ? 1 : 3);
        return false;
    });
    out->structure = structure;
    out->quadrant = structure ? quadrant : 0;
}

// Visits the whole cell and returns how many units were woken; a missing cell gives 0.
i32 Map::WakeDormantUnits(i32 column, i32 row) {
    i32 woken = 0;
    Last_First(Cell(column, row), [&](K2Object* o) {
        if (o->IsUnit() && o->IsDormant()) {
            o->WakeUp();
            ++woken;
        }
        return false;
    });
    return woken;
}
