// Sprite shapes: the frames of one .HMX sprite set drawn by the engine's 2D
// blitters on the draw page, when no 3D driver draws the shapes. Colour
// effects go through the set's palette when it has one, otherwise through
// the blitters' colour multipliers.
#pragma once

#include "core/shape/shape.h"
#include "engine/sprites/hmx.h"

// A set with exactly these flags carries one frame after the shape's own.
constexpr u8 HMX_FLAGS_TRAILING_FRAME = 0x11;

class ShapeHMX final : public Shape {
  public:
    ShapeHMX();
    ~ShapeHMX() override;
    ShapeHMX(const ShapeHMX&) = delete;
    ShapeHMX& operator=(const ShapeHMX&) = delete;

    // Reads the box of the .SHP file NAME and loads the sprite set its header
    // names, converted to the screen's pixel format; 0 when either fails.
    i32 Load(const char* name) override;
    i32 GetWidth() const override { return setWidth; }
    i32 GetHeight() const override { return setHeight; }
    void ScaleBox(float s) override;
    // The blitters do not scale: the scales are only kept.
    void SetScaleXY(float sx, float sy) override;
    void SetScale(float s) override;
    // The unturned, unscaled box.
    i32 GetBox(float heading, float sx, float sy, u32* ul, u32* lr) override;
    // Paletted sets only: the tint is applied by the next DrawClipped.
    void SetTint(u32 colour) override;
    i32 DrawAt(i32 x, i32 y) override;
    // Paletted sets have no mirrored draw: they are drawn as they are.
    i32 DrawAtMirrored(i32 x, i32 y) override;
    i32 DrawClippedAlpha(u32 clipUL, u32 clipLR, i32 alpha, i32 x, i32 y) override;
    i32 DrawClippedMirrored(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawClippedHalf(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawClippedBlended(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    i32 DrawGreyAt(i32 x, i32 y) override;
    i32 DrawGreyClipped(u32 clipUL, u32 clipLR, i32 x, i32 y) override;
    Palette* GetPalette() override { return sprite.palette; }
    void SetPalette(Palette* palette) override { sprite.palette = palette; }
    // Sprites leave no motion trail: asking for one is a fatal report.
    i32 GetBlurPoints(void* points, i32 max, i32* count) override;
    i32 GetBlurSpan(i32* a, i32* b) override { return 1; }
    i32 GetBlurPointCount() override { return 2; }

    // Operations only this class has; each answers 1.
    virtual i32 Unused87(i32, i32) { return 1; }
    virtual i32 Unused88(i32, i32) { return 1; }
    virtual i32 Unused89(i32, i32, i32, i32, i32, i32) { return 1; }

    HMXSprite sprite;
    // The tint waiting for the next DrawClipped, 0..255 each.
    i32 tintR = 0, tintG = 0, tintB = 0;
    i32 setWidth = 0, setHeight = 0;
    i32 tintPending = 0;

  private:
    bool Paletted() const { return sprite.flags == HMX_FLAGS_PALETTED; }
};

Shape* Make_Shape_HMX();
