// Texel reads of a bound texture: point and bilinear sampling, clamp and
// wrap addressing, the source colour key and palettes with alpha.
#pragma once

#include "platform/d3d_pixel.h"

class D3DSampler {
  public:
    // Reads from `texture` (null: opaque white everywhere). With `keyed`
    // texels inside the texture's source key, if it has one, are
    // transparent; `alphaPalette` false draws palette entries opaque.
    D3DSampler(IDirectDrawSurface4* texture, bool keyed, bool alphaPalette, bool wrap);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The texel colour at (u, v) as ARGB; false when the pixel is keyed out.
    bool Point(float u, float v, u32* argb) const;
    bool Linear(float u, float v, u32* argb) const;

  private:
    u32 Raw(int i, int j) const;
    u32 Colour(u32 raw) const;
    bool Keyed(u32 raw) const { return keyed_ && raw >= keyLow_ && raw <= keyHigh_; }
    int Address(int i, int size) const;

    const u8* bits_ = nullptr;
    int pitch_ = 0;
    int width_ = 1;
    int height_ = 1;
    int bytes_ = 0;
    bool wrap_ = false;
    bool keyed_ = false;
    u32 keyLow_ = 0;
    u32 keyHigh_ = 0;
    const u32* table_ = nullptr;  // raw texel to ARGB
    D3DLayout layout_;            // texels of other sizes
    u32 palette_[256] = {};
};
