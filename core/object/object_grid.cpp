/*
 * Keeps an object's position fields and its grid cell in step: a requested position is clamped to
 * the map, stored, and a listed object is moved when its cell changes.
 */
#include "core/object/object_grid.h"

MapObjectGrid Map_Object_Grid;

void MapObjectGrid::Clamp(i32* px, i32* py) const {
    if (*px < 0) *px = 0;
    if (*py < 0) *py = 0;
    // With 10 columns the last x is 639. Without columns there is no upper limit.
    if (columns > 0 && *px > columns * OBJECT_CELL_SIZE - 1) *px = columns * OBJECT_CELL_SIZE - 1;
    if (rows > 0 && *py > rows * OBJECT_CELL_SIZE - 1) *py = rows * OBJECT_CELL_SIZE - 1;
}

i32 MapObjectGrid::Reposition(K2Object* object, i16* x, i16* y, i16* z, i32 nx, i32 ny, i32 nz,
                              bool listed) const {
    // Taken before the fields are overwritten, since the removal must name the cell the object was
    // listed in.
    const i32 oldColumn = CellOf(*x);
    const i32 oldRow = CellOf(*y);
    *x = static_cast<i16>(nx);
    *y = static_cast<i16>(ny);
    *z = static_cast<i16>(nz);
    if (!listed) return 1;
    const i32 column = CellOf(*x);
    const i32 row = CellOf(*y);
    if (column == oldColumn && row == oldRow) return 1;
    Remove(oldColumn, oldRow, object);
    Insert(column, row, object);
    return 2;
}

i32 MapObjectGrid::SetPosition(K2Object* object, i16* x, i16* y, i16* z, u32 xy, i32 nz,
                               bool listed) const {
    i32 nx = static_cast<i16>(xy & 0xFFFF);
    i32 ny = static_cast<i16>(xy >> 16);
    Clamp(&nx, &ny);
    if (nx == *x && ny == *y && nz == *z) return 1;
    return Reposition(object, x, y, z, nx, ny, nz, listed);
}
