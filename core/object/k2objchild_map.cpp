// The drawable object on the map: its screen rectangle, its draw tile in the
// map's object grid, its position and its map records.
#include "core/object/k2objchild.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"

// The shape's box for the object's heading and scale, moved to its position.
i32 K2ObjChild::Compute_Box(u32* ul, u32* lr) {
    u32 a = 0;
    u32 b = 0;
    shape->GetBox(heading, scaleX, scaleY, &a, &b);
    *ul = Pack_XY(x + Packed_X(a), y + Packed_Y(a));
    *lr = Pack_XY(x + Packed_X(b), y + Packed_Y(b));
    return 1;
}

void K2ObjChild::UpdateDrawRect() {
    if (!shape) return;
    Compute_Box(&drawUL, &drawLR);
    drawTile = drawTile2 = Pack_XY(MapObjectGrid::CellOf(x), MapObjectGrid::CellOf(y));
}

u32* K2ObjChild::GetDrawUL(u32* out) {
    *out = drawUL;
    return out;
}

u32* K2ObjChild::GetDrawLR(u32* out) {
    *out = drawLR;
    return out;
}

u32* K2ObjChild::CalcDrawUL(u32* out) {
    if (!shape) Report_System_Error(2053364, "K2ObjChild::CalcDrawUL no shape, ID() = %d\n", ID());
    u32 lr = 0;
    Compute_Box(&drawUL, &lr);
    *out = drawUL;
    return out;
}

u32* K2ObjChild::CalcDrawLR(u32* out) {
    if (!shape) Report_System_Error(2053365, "K2ObjChild::CalcDrawLR no shape, ID() = %d\n", ID());
    u32 ul = 0;
    Compute_Box(&ul, &drawLR);
    *out = drawLR;
    return out;
}

i32 K2ObjChild::Insert2Map() {
    if (!shape || inMap) return 0;
    Map_Object_Grid.Insert(MapObjectGrid::CellOf(x), MapObjectGrid::CellOf(y), this);
    inMap = 1;
    return 1;
}

i32 K2ObjChild::RemoveFromMap() {
    if (!inMap) {
        Report_System_Error(81237, "Not Inserted in K2ObjChild::RemoveFromMap(%d) (%d,%d,%d)\n",
                            ID(), x, y, z);
    }
    Map_Object_Grid.Remove(MapObjectGrid::CellOf(x), MapObjectGrid::CellOf(y), this);
    inMap = 0;
    SetDrawValue(0);
    return 1;
}

i32 K2ObjChild::Destroy() {
    if (inMap) RemoveFromMap();
    lifeState = 1;
    return 1;
}

i32 K2ObjChild::RemoveIfInserted() {
    if (inMap) RemoveFromMap();
    return 1;
}

// Clamped to the map (while one is loaded). Only an object listed in a cell
// moves between cells: one never inserted just takes the position.
i32 K2ObjChild::SetPosition(u32 xy, i32 newZ) {
    return Map_Object_Grid.SetPosition(this, &x, &y, &z, xy, newZ, shape && inMap);
}

// Five 32-bit values: the reference count, x, y, z and the extra word.
i32 K2ObjChild::WriteMapRecord(FileHandle file) {
    const u32 values[5] = {static_cast<u32>(refCount), static_cast<u32>(x), static_cast<u32>(y),
                           static_cast<u32>(z), static_cast<u32>(extraWord)};
    return Write_Map_Values(file, values, 5);
}

// A map's object starts with one reference whatever the record says.
i32 K2ObjChild::ReadMapRecord(FileHandle file) {
    u32 values[5];
    if (!Read_Map_Values(file, values, 5)) return 0;
    refCount = 1;
    x = static_cast<i16>(values[1] & 0xFFFF);
    y = static_cast<i16>(values[2] & 0xFFFF);
    z = static_cast<i16>(values[3] & 0xFFFF);
    extraWord = static_cast<i32>(values[4]);
    return 1;
}
