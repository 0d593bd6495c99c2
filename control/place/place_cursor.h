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
// Edge counts of any footprint the mask holds: a 1 x 399 or 399 x 1 one
// has 2 x 399 edges across its long side.
constexpr i32 BLOCK_EDGE_BYTES = 2 * BLOCK_INFO_BYTES;
// The pending-effect bit that marks the builder while it places.
constexpr i32 PENDING_PLACING = 0x40;

class PlaceCursor {
  public:
    void SetOwner(i32 structureId, i32 builder);
    void Update();
    // Tests the placement again where the ghost stands: the sites change
    // under it when a structure becomes a build centre.
    void Refresh();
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
    u8 horizontalEdges[BLOCK_EDGE_BYTES] = {};
    u8 verticalEdges[BLOCK_EDGE_BYTES] = {};

  private:
    // False, the placement ended, when its builder is gone or no longer
    // places.
    bool Builder_Placing();
    // Reads the footprint, mask, edges and ghost of the definition; 0 when
    // its footprint has more cells than the mask holds.
    i32 Load_Footprint(i32 id);
    void Move_To_Mouse_Cell(i32 cx, i32 cy);
};
extern PlaceCursor Place_Cursor;

// Fills the edge counts of a footprint mask between two packed corners
// (pixels), (lr - ul) / 16 + 1 columns and rows as the mask has them: the
// horizontal edges (rows + 1) x columns, the vertical ones rows x
// (columns + 1); an edge counted once is on the outline. 0 when an edge
// buffer is missing; one too small for the footprint is fatal.
i32 GetBlockOutline(const u8* mask, u32 upperLeft, u32 lowerRight, u8* horizontal, i32 hSize,
                    u8* vertical, i32 vSize);
// Tints a structure's footprint cells and outlines them; a footprint of more
// cells than a mask holds is not drawn.
void DrawObjectFootprint(K2Object* object, u32 viewOrigin);
// The footprint mask of a kind and flags in the box's columns and rows,
// whatever rounding the path grid's mask builder gives its own; the box
// holds at most MAX_BLOCK_INFO_SIZE cells.
void BuildBlockMask(u8* mask, i32 kind, i32 flags, u32 upperLeft, u32 lowerRight);
// The columns and rows of a footprint box between two packed corners.
i32 FootprintColumns(u32 upperLeft, u32 lowerRight);
i32 FootprintRows(u32 upperLeft, u32 lowerRight);
