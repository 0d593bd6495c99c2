// The battle map's object grid as the game objects see it: cells of 64 x 64
// pixels, each listing the objects whose drawing starts there. Filled by the
// map library while a map is loaded; with no map the grid has no cells.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 OBJECT_CELL_SIZE = 64;

struct MapObjectGrid {
    i32 columns = 0;
    i32 rows = 0;
    void (*InsertObject)(i32 column, i32 row, K2Object* object, i32 unused) = nullptr;
    void (*RemoveObject)(i32 column, i32 row, K2Object* object) = nullptr;

    // The cell of a coordinate, truncated toward zero: every insertion,
    // move and removal of one object must name the same cell for a place.
    static i32 CellOf(i32 v) { return v / OBJECT_CELL_SIZE; }
    bool HasCell(i32 column, i32 row) const {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    void Insert(i32 column, i32 row, K2Object* object) const {
        if (InsertObject && HasCell(column, row)) InsertObject(column, row, object, 0);
    }
    void Remove(i32 column, i32 row, K2Object* object) const {
        if (RemoveObject && HasCell(column, row)) RemoveObject(column, row, object);
    }
    // Keeps a position on the grid: negative coordinates become 0, larger
    // ones the grid's last pixel (while the grid has cells).
    void Clamp(i32* px, i32* py) const;
    // Stores an object's new position (its x, y and z fields); a listed
    // object moves to the cell of it. 2 when it changed cells, else 1.
    i32 Reposition(K2Object* object, i16* x, i16* y, i16* z, i32 nx, i32 ny, i32 nz,
                   bool listed) const;
    // The same for a position kept on the grid; 1 when it is unchanged.
    i32 SetPosition(K2Object* object, i16* x, i16* y, i16* z, u32 xy, i32 nz, bool listed) const;
};
extern MapObjectGrid Map_Object_Grid;
