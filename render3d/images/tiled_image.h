// Tiled images: a picture held as a list of tile textures, each covering one
// rectangle of it, drawn through the 3D drivers as two screen-space triangles
// per tile (one quad, or one sprite blit, under Direct3D).
#pragma once

#include "engine/textures/texture.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"

class TileTexture : public Texture {
  public:
    TileTexture() = default;
    ~TileTexture() override;
    void* Get_Pixels() override { return ownedPixels; }

    float uMax = 0.0f;  // texture coordinates of the tile's right and bottom edge
    float vMax = 0.0f;
    i32 x = 0;  // position inside the picture
    i32 y = 0;
    i32 tileWidth = 0;  // size of the drawn rectangle (the texture may be larger)
    i32 tileHeight = 0;
    TileTexture* nextTile = nullptr;
    void* ownedPixels = nullptr;  // a heap block, freed with the tile
};

struct TiledImage {
    TileTexture* firstTile;  // the tile added last
    i32 tileCount;
    i32 ownerWord;  // cleared with the others, left to the owner
};

// Inclusive screen rectangle a clipped routine draws the tiles touching.
struct TileClip {
    i32 x0;
    i32 y0;
    i32 x1;
    i32 y1;
};

void TiledImage_Init(TiledImage* image);
i32 TiledImage_Add_Tile(TiledImage* image, TileTexture* tile);
// Releases every tile; the record itself is the owner's to free.
void TiledImage_Release(TiledImage* image);
void Image_Upload(TiledImage* image);
void Image_Release_Driver(TiledImage* image);

i32 Image_Draw(TiledImage* image, i32 x, i32 y, i32 lit);
i32 Image_Draw_Clipped(TiledImage* image, const TileClip& clip, i32 x, i32 y, i32 lit);
i32 Image_Fill_Black(TiledImage* image, const TileClip& clip, i32 x, i32 y);
i32 Image_Draw_Multiply(TiledImage* image, const TileClip& clip, i32 x, i32 y);
i32 Image_Draw_Additive(TiledImage* image, const TileClip& clip, i32 x, i32 y);
i32 Image_Draw_Light_Spot(Texture* light, float centreX, float centreY, float radius,
                          TiledImage* image, const TileClip& clip, i32 x, i32 y, i32 additive,
                          float red, float green, float blue);
// Texture coordinates turned by angle radians about the texture's centre.
Matrix34 Texture_Centre_Rotation(float angle);
// Maps the reference rectangle onto the texture, turned by angle radians
// about the texture's centre.
i32 Image_Draw_Transformed(Texture* texture, float rx0, float ry0, float rx1, float ry1,
                           TiledImage* image, const TileClip& clip, i32 x, i32 y, float angle);
i32 Image_Draw_Sprites_Clipped(TiledImage* image, const TileClip& clip, i32 x, i32 y);
i32 Image_Draw_Sprite(TiledImage* image, i32 x, i32 y);

// One textured triangle of the caller's records, placed at (x, y) from
// their model x and y.
i32 Texture_Draw_Triangle(Texture* texture, MeshVertex* vertices, i32 x, i32 y);
i32 Texture_Draw_Triangle_Blend(Texture* texture, MeshVertex* vertices, i32 x, i32 y, i32 additive,
                                float red, float green, float blue);
