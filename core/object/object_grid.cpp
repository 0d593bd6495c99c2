#include "core/object/object_grid.h"

MapObjectGrid Map_Object_Grid;

void MapObjectGrid::Clamp(i32* px, i32* py) const {
    if (*px < 0) *px = 0;
    if (*py < 0) *py = 0;
    if (columns > 0 && *px > columns * OBJECT_CELL_SIZE - 1) *px = columns * OBJECT_CELL_SIZE - 1;
    if (rows > 0 && *py > rows * OBJECT_CELL_SIZE - 1) *py = rows * OBJECT_CELL_SIZE - 1;
}

i32 MapObjectGrid::Move(i32 oldX, i32 oldY, i32 newX, i32 newY, K2Object* object) const {
    const i32 oldColumn = oldX / OBJECT_CELL_SIZE;
    const i32 oldRow = oldY / OBJECT_CELL_SIZE;
    const i32 column = newX / OBJECT_CELL_SIZE;
    const i32 row = newY / OBJECT_CELL_SIZE;
    if (column == oldColumn && row == oldRow) return 1;
    Remove(oldColumn, oldRow, object);
    Insert(column, row, object);
    return 2;
}
