// Direct3D sprite shapes: each frame of a sprite set as exact-size sprite
// surfaces, blitted by the Direct3D driver's sprite entries. A point table
// read from the shape's .WRF file receives the projected shadows.
#pragma once

#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/point_table.h"
#include "effects/shapes/sprite_tile.h"
#include "engine/sprites/hmx.h"

class ShapeD3D final : public Shape {
  public:
    ShapeD3D();
    ~ShapeD3D() override;
    ShapeD3D(const ShapeD3D&) = delete;
    ShapeD3D& operator=(const ShapeD3D&) = delete;

    // Only under Direct3D: reads the .SHP file NAME, loads its sprite set in
    // the screen format, builds every frame's image and reads NAME.WRF when
    // there is one. 0 when any part but the .WRF file fails.
    i32 Load(const char* name) override;
    i32 GetWidth() const override { return setWidth; }
    i32 GetHeight() const override { return setHeight; }
    void ScaleBox(float s) override;
    void SetScaleXY(float sx, float sy) override;
    void SetScale(float s) override;
    i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) override;
    i32 GetProjectedBox(float heading, float pitch, float roll, float sx, float sy, u32* ul,
                        u32* lr) override;
    // Paletted sets only: the next draw tints.
    void SetTint(u32 colour) override;
    i32 DrawAt(i32 x, i32 y) override;
    i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) override {
        return DrawClipped(clipUL, clipLR, x, y);
    }
    i32 DrawClippedHalf(u32 clipUL, u32 clipLR, i32 x, i32 y) override {
        return DrawClipped(clipUL, clipLR, x, y);
    }
    // Blending needs quad records, which sprite surfaces never have.
    i32 DrawClippedBlended(u32, u32, i32, i32) override { return 0; }
    i32 DrawGreyAt(i32 x, i32 y) override;
    i32 DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    Palette* GetPalette() override { return sprite.palette; }
    void SetPalette(Palette* palette) override { sprite.palette = palette; }
    // Replaces the point table by the caller's, which stays the caller's.
    i32 SetPointTable(void* points, i32 count) override;
    void* GetFrameTexture() override;
    // X and y are the image's upper-left corner.
    i32 DrawReceivedShadows(u32 clipUL, u32 clipLR, i32 x, i32 y) override;

    std::vector<SpriteFrameImage*> frameImages;
    HMXSprite sprite;
    HinfoFile file;
    i32 setWidth = 0, setHeight = 0;
    i32 tintPending = 0;
    i32 tintR = 0, tintG = 0, tintB = 0;
    i32 ownPointTable = 0;
    i32 pointCount = 0;
    PointTriangle* pointTable = nullptr;

  private:
    bool Paletted() const { return sprite.flags == HMX_FLAGS_PALETTED; }
    TiledImage* Frame_Image() const;
    void Reupload() const;
    // Makes the grey copy or the own colours active, loads them into the
    // driver and uploads the frame image again.
    void Use_Colours(bool grey) const;
    void Free_Point_Table_If_Owned();
};

Shape* Make_Shape_D3D();
