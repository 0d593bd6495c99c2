// Texel reads of a bound texture: point and bilinear sampling, clamp and
// wrap addressing, the source colour key and palettes with alpha.
// Coordinates are in texels with 16 fraction bits (u x width x 65536).
#pragma once

#include <cstring>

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
    bool Point(i64 u, i64 v, u32* argb) const {
        if (!bits_) {
            *argb = 0xffffffff;
            return true;
        }
        u32 raw = Texel(u, v);
        if (Keyed(raw)) return false;
        *argb = Colour(raw);
        return true;
    }
    bool Linear(i64 u, i64 v, u32* argb) const;

    // Point sampling in steps, for a caller that keeps what a stored texel
    // value gives: the value at (u, v) of a bound texture, whether it is
    // keyed out, and its colour.
    bool Bound() const { return bits_ != nullptr; }
    u32 Texel(i64 u, i64 v) const {
        return Raw(Address(u >> 16, width_), Address(v >> 16, height_));
    }
    // The stored values of `count` texels from (u, v) on in steps of (du,
    // dv), as Texel gives them; u and v are left at the next texel's.
    void Texel_Row(i64& u, i64& v, i64 du, i64 dv, int count, u32* out) const;
    bool Keyed(u32 raw) const { return keyed_ && raw >= keyLow_ && raw <= keyHigh_; }
    u32 Colour(u32 raw) const { return table_ ? table_[raw] : layout_.Unpack(raw); }

  private:
    u32 Raw(int i, int j) const {
        const u8* p = bits_ + static_cast<size_t>(j) * pitch_ + static_cast<size_t>(i) * bytes_;
        if (bytes_ == 1) return *p;
        if (bytes_ == 2) {
            u16 v;
            std::memcpy(&v, p, 2);
            return v;
        }
        u32 v = 0;
        std::memcpy(&v, p, static_cast<size_t>(bytes_));
        return v;
    }
    int Address(i64 i, int size) const {
        if (wrap_) {
            if ((size & (size - 1)) == 0) return static_cast<int>(i & (size - 1));
            i64 m = i % size;
            return static_cast<int>(m < 0 ? m + size : m);
        }
        return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
    }

    const u8* bits_ = nullptr;
    int pitch_ = 0;
    int width_ = 1;
    int height_ = 1;
    int bytes_ = 0;
    bool wrap_ = false;
    bool keyed_ = false;
    u32 keyLow_ = 0;
    u32 keyHigh_ = 0;
    const u32* table_ = nullptr;  // palette textures: index to ARGB
    D3DLayout layout_;            // RGB textures
    u32 palette_[256] = {};
};
