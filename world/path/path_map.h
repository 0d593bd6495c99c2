// The path occupancy grid: the battle map in square path cells (16 x 16
// pixels), each holding at most the one object that blocks it. Standing
// units and structures block their footprint, terrain tiles the cells of
// their block mask, a moving unit the one cell under its position. The grid
// holds plain pointers and takes no references.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;

constexpr i32 PATH_CELL_SIZE = 16;
constexpr i32 FOOTPRINT_MASK_SIZE = 400;
constexpr i32 PATHMAP_FLAG = 0x400000;       // the object is in the grid
constexpr i32 PATHMAP_KEEP_FLAG = 0x800000;  // counts even while moving
constexpr i32 FOOTPRINT_RECT = 15;

enum PathFilter : u8 { PATH_FILTER_NONE = 0, PATH_FILTER_ALLIES = 1, PATH_FILTER_NO_UNITS = 2 };

struct PathMapCell {
    u8 flag;
    K2Object* object;
};

class PathMap {
  public:
    PathMapCell* GetCell(i32 cx, i32 cy, i32 ignoreMoving);
    i32 IsCellFree(u32 point, K2Object** occupant, i32 ignoreMoving);
    i32 IsCellFreeFor(K2Object* object, u32 point, K2Object** occupant);
    i32 IsRectFree(u32 upperLeft, u32 lowerRight, K2Object* except);
    i32 IsAreaFree(i32 kind, i32 flags, i32 x, i32 y, u32 offset, u32 size, K2Object* except);
    i32 AddBlock(K2Object* object);
    i32 AddMovingBlock(K2Object* object);
    i32 SubMovingBlock(K2Object* object);
    i32 RemoveBlock(K2Object* object);
    i32 AddFixedBlock(K2Object* tile);

    // The cell at (cx, cy), unfiltered; null off the grid.
    PathMapCell* At(i32 cx, i32 cy);

    u32 minCell;
    u32 maxCell;
    u8 filterMode;
    i32 filterTeam;
    i32 mapWidth;
    i32 mapHeight;
    i32 columns;
    i32 rows;
    i32 rightMargin;
    i32 halfWidth;
    i32 bottomMargin;
    i32 halfHeight;
    i32 cellWidth;
    i32 cellHeight;
    i32 insertedCount;
    PathMapCell* cells;

  private:
    i32 Insert_Rect(K2Object* object);
    i32 Insert_Mask(K2Object* object);
};

// The battle's grid; null while no map is loaded.
extern PathMap* Path_Map;

i32 PathMap_Create(i32 mapWidth, i32 mapHeight, i32 cellWidth, i32 cellHeight);
void PathMap_Destroy();
void PathMap_Reset();
i32 PathMap_SetFilter(u8 mode, i32 team);
i32 PathMap_ReinsertAll(SaveLoadManager* s);

// Writes the footprint mask of a kind (one byte per cell, 1 = blocked,
// row-major) into a buffer of FOOTPRINT_MASK_SIZE bytes; the number of
// columns and rows go to the optional outs. 0, and the buffer cleared, when
// the footprint has more cells than the buffer holds.
i32 BuildFootprintMask(u8* buffer, i32 kind, i32 flags, u32 offset, u32 size,
                       i32* columns = nullptr, i32* rows = nullptr);
// The same through a cache of the last request; null when refused.
const u8* GetFootprintMask(i32 kind, i32 flags, u32 offset, u32 size);
