// Textured sprite shapes: the frames of a sprite set drawn as tiled images
// through the 3D driver (or the software driver when the shape file asks for
// it). Lit shapes take the scene's point lights and light spots; paletted
// sets are tinted through the driver palette; a non-zero header flag draws
// the frames as quads turned by heading, pitch and roll.
#pragma once

#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/point_table.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/sprite_tile.h"
#include "engine/sprites/hmx.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"

// The driver palette slot last loaded, shared by every paletted textured
// shape so that consecutive draws of one palette do not reload it; -1 none.
extern i32 Tex_Palette_Slot;

class ShapeTex final : public Shape {
  public:
    ShapeTex();
    ~ShapeTex() override;
    ShapeTex(const ShapeTex&) = delete;
    ShapeTex& operator=(const ShapeTex&) = delete;

    // Reads the .SHP file NAME, loads its sprite set (in texture format
    // under Glide and Direct3D) and builds every frame's tiled image; 0 when
    // any of them fails.
    i32 Load(const char* name) override;
    i32 IsQuadMode() override { return quadRecordsBuilt; }
    i32 EnableQuadMode() override;
    i32 GetWidth() const override { return setWidth; }
    i32 GetHeight() const override { return setHeight; }
    void ScaleBox(float s) override;
    void SetScaleXY(float sx, float sy) override;
    void SetScale(float s) override;
    i32 SetOrientation(float h, float p, float r) override;
    i32 GetProjectedBox(float heading, float pitch, float roll, float sx, float sy, u32* ul,
                        u32* lr) override;
    // The box as it is, or in quad mode turned by the heading (and widened
    // by an attached key shape's offset).
    i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) override;
    void SetTint(u32 colour) override;
    i32 DrawAt(i32 x, i32 y) override;
    i32 DrawAtAlpha(i32 alpha, i32 x, i32 y) override;
    i32 DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) override;
    i32 DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) override {
        return DrawClipped(clipUL, clipLR, x, y);
    }
    i32 DrawClippedHalf(u32 clipUL, u32 clipLR, i32 x, i32 y) override {
        return DrawClipped(clipUL, clipLR, x, y);
    }
    i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    // Needs quad records: 0 without them.
    i32 DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawGreyAt(i32 x, i32 y) override;
    i32 DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    Palette* GetPalette() override { return sprite.palette; }
    void SetPalette(Palette* palette) override { sprite.palette = palette; }
    i32 SetPointTable(void* points, i32 count) override;
    // Turns the next quad draw by the key shape's current motion key and
    // moves it by the key's held offset; 0 for no shape or one without a
    // motion of its own.
    i32 AttachKeyShape(Shape* key) override;
    i32 DetachKeyShape() override;
    i32 GetBlurSpan(i32* a, i32* b) override;
    i32 GetBlurPoints(void* points, i32 max, i32* count) override;
    i32 GetBlurPointCount() override { return 2; }
    void* GetFrameTexture() override;
    i32 DrawReceivedShadows(u32 clipUL, u32 clipLR, i32 x, i32 y) override;

    std::vector<SpriteFrameImage*> frameImages;
    // Per frame, one record of four corners per tile, in tile-list order.
    std::vector<std::vector<MeshVertex>> quadRecords;
    i32 quadMode = 0;
    i32 headerFrameCount = 0;
    HMXSprite sprite;
    HinfoFile file;
    float heading = 0.0f, pitch = 0.0f, roll = 0.0f;
    i32 paletteEffect = 0;
    u32 tint = 0;
    i32 tintR = 0, tintG = 0, tintB = 0;
    // A tint was given: a highlighted draw re-arms it for the next draw.
    i32 tintGiven = 0;
    i32 setWidth = 0, setHeight = 0;
    i32 ownPointTable = 0;
    i32 pointCount = 0;
    PointTriangle* pointTable = nullptr;
    Matrix34 keyMatrix{};
    i32 keyAttached = 0;
    i32 keyOffsetX = 0, keyOffsetY = 0;
    u8 quadRecordsBuilt = 0;

    // The current frame's image.
    SpriteFrameImage* Current() const;

  private:
    bool Paletted() const { return sprite.flags == HMX_FLAGS_PALETTED; }
    void Free_Drawing_Data();
    void Prepare_Palette();
    void Restore_Palette();
    void End_Highlight();
    void Restamp(u32 stamp);
    i32 Draw_Image(const TileClip* clip, i32 x, i32 y);
    i32 Draw_Grey(const TileClip* clip, i32 x, i32 y);
    void Build_Quads();
    void Transform_Quads(i32 y);
    i32 Draw_Quads(const TileClip* clip, i32 x, i32 y, bool blended);
};

Shape* Make_Shape_Tex();
