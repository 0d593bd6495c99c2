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

    bool HasCell(i32 column, i32 row) const {
        return column >= 0 && column < columns && row >= 0 && row < rows;
    }
    void Insert(i32 column, i32 row, K2Object* object) const {
        if (InsertObject && HasCell(column, row)) InsertObject(column, row, object, 0);
    }
    void Remove(i32 column, i32 row, K2Object* object) const {
        if (RemoveObject && HasCell(column, row)) RemoveObject(column, row, object);
    }
};
extern MapObjectGrid Map_Object_Grid;
