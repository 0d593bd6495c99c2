// The walk of the area queries over the object grid: the cells of a
// rectangle of pixels with a margin of cells, clamped to the grid, visited
// columns outer, rows inner, nodes first to last. An object is listed in
// one cell only, so a walk meets each object once.
#pragma once

#include "core/object/object_grid.h"
#include "world/map/map.h"

// The object cells of a range of pixels with a margin of cells, clamped.
struct CellRange {
    i32 c0, c1, r0, r1;
};
inline CellRange Cells_Of(const Map& m, i32 left, i32 top, i32 right, i32 bottom, i32 margin) {
    auto clamp = [](i32 v, i32 high) { return v < 0 ? 0 : (v > high ? high : v); };
    return {clamp(left / OBJECT_CELL_SIZE - margin, m.objectColumns - 1),
            clamp(right / OBJECT_CELL_SIZE + margin, m.objectColumns - 1),
            clamp(top / OBJECT_CELL_SIZE - margin, m.objectRows - 1),
            clamp(bottom / OBJECT_CELL_SIZE + margin, m.objectRows - 1)};
}

// Every object of the cells (columns outer, rows inner, nodes first to
// last) until visit returns true; that object, or null.
template <class Visit>
K2Object* Walk(Map& m, const CellRange& range, Visit visit) {
    for (i32 c = range.c0; c <= range.c1; ++c)
        for (i32 r = range.r0; r <= range.r1; ++r) {
            MapNode* cell = m.Cell(c, r);
            for (u32 n = cell ? cell->first : 0; n; n = Node_At(n)->next) {
                K2Object* o = Node_At(n)->object;
                if (visit(o)) return o;
            }
        }
    return nullptr;
}
