// The building placement cursor: while a builder's structure is being
// placed, a translucent ghost of it follows the mouse on a 16-pixel grid,
// each footprint cell tinted by whether it is free and the outline green
// when the structure may stand there, red when not.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
class Shape;

// Cells of the largest footprint the cursor can hold.
constexpr i32 MAX_BLOCK_INFO_SIZE = 399;
constexpr i32 BLOCK_INFO_BYTES = 400;

class PlaceCursor {
  public:
    void SetOwner(i32 structureId, i32 builder);
    void Update();
    i32 TestPlacement(u32 position);
    // 1 drawn or nothing to draw, 0 without a ghost shape.
    i32 Draw(u32 clipTopLeft, u32 clipBottomRight, u32 viewOrigin);
    void Clear();
    i32 SL(SaveLoadManager* s);

    i32 builder = -1;
    i32 structureId = 0;
    Shape* ghost = nullptr;
    u8 footprintKind = 0;
    u8 footprintFlags = 0;
    i16 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    i32 active = 0;
    u32 drawTopLeft = 0, drawBottomRight = 0;
    i16 x = 0, y = 0;
    i16 cellX = 0, cellY = 0;
    i16 areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    u8 spare = 0;
    i32 result = 0;
    u8 mask[BLOCK_INFO_BYTES] = {};
    u8 horizontalEdges[BLOCK_INFO_BYTES] = {};
    u8 verticalEdges[BLOCK_INFO_BYTES] = {};
};
extern PlaceCursor Place_Cursor;

// Fills the edge counts of a footprint mask between two packed corners
// (pixels); 0 when an edge buffer is missing.
i32 GetBlockOutline(const u8* mask, u32 upperLeft, u32 lowerRight, u8* horizontal, i32 hSize,
                    u8* vertical, i32 vSize);
void DrawObjectFootprint(K2Object* object, u32 viewOrigin);
