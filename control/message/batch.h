// Batched overlay surfaces: text that changes rarely, rendered under a 3D
// driver into a 16-bit surface in memory cut into square tiles. Each tile
// owns a texture that is uploaded again only after the tile changed; every
// frame the tiles in use are drawn as sprites at the surface's position.
#pragma once

#include "platform/types.h"

class Texture;

// Tile states.
constexpr u8 BATCH_TILE_CLEAN = 0;  // never drawn
constexpr u8 BATCH_TILE_UPLOADED = 1;
constexpr u8 BATCH_TILE_CHANGED = 2;

struct Batch {
    u16* pixels;  // width x height, row by row; 0 is transparent
    i32 tileCount;
    i32 width;
    i32 height;
    u32 position;  // the top-left corner on the screen, packed
    // Per tile: top-left and bottom-right, inclusive, relative to the surface.
    u32* tileRects;
    u8* tileStates;
    Texture** tileTextures;
    i32* tileSizes;  // the side of each tile's square texture

    // Every tile under the screen rectangle becomes changed: 1, or 0 when the
    // rectangle misses the surface.
    i32 MarkDirty(u32 topLeft, u32 bottomRight);
    // Every tile clean and every pixel 0, then as MarkDirty.
    i32 ClearAll(u32 topLeft, u32 bottomRight);
    // Zeroes rows from row y, each from column x to the right edge (clipped
    // to the surface).
    void ClearRows(i32 x, i32 y, i32 rows);
    // Draws every tile that is not clean.
    void Draw();
    void DrawTile(i32 tile);
    void DrawTileScaled(i32 tile, float factor);
    // Frees the pixels, the tile tables and the textures.
    void Free();
};

// The message lines' surface (512 x 80 at (20, 100)) and the local team's
// status surface (64 x 64 at (32, 10)); null while there is none.
extern Batch* Message_Batch;
extern Batch* TeamStatus_Batch;

Batch* Create_Batch_MessageLines();
Batch* Create_Batch_TeamStatus();
// Placement has no surface of its own: nothing to make.
void Create_Batch_PlaceCursor();
// Frees the scratch buffer and both surfaces.
void Free_Batches();
// The texture of one tile: square, ARGB4444, its pixels copied out of the
// surface when the driver asks for them.
Texture* CreateBatchTileTexture(Batch* batch, i32 tile);
