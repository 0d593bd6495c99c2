/*
 * Keeps a picture's tiles in a singly linked list headed by the image record, which must be
 * initialised before the first tile is added. New tiles go to the front, and uploading, evicting
 * and releasing walk the same list. Releasing leaves the head and count as they were, so the
 * record must be initialised again before reuse.
 */
#include "render3d/images/tiled_image.h"

#include "engine/memory/heap.h"

TileTexture::~TileTexture() {
    if (ownedPixels) Free_Mem(ownedPixels);
}

void TiledImage_Init(TiledImage* image) {
    image->firstTile = nullptr;
    image->tileCount = 0;
    image->ownerWord = 0;
}

i32 TiledImage_Add_Tile(TiledImage* image, TileTexture* tile) {
    if (!tile) return 0;
    tile->nextTile = image->firstTile;
    image->firstTile = tile;
    ++image->tileCount;
    return 1;
}

void TiledImage_Release(TiledImage* image) {
    TileTexture* tile = image->firstTile;
    while (tile) {
        // Releasing may free the tile, so its link is read first.
        TileTexture* next = tile->nextTile;
        Texture_Release(tile);
        tile = next;
    }
}

void Image_Upload(TiledImage* image) {
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) Texture_Upload(t);
}

void Image_Release_Driver(TiledImage* image) {
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) Texture_Evict(t);
}
