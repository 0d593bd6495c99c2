/*
 * Sets up a view of one texture and reads raw texel values or filtered ARGB colours from it. The
 * constructor copies size, pixel layout, key range and palette out of the surface, so later reads
 * need only the pixel pointer and these copies. Texel_Row chooses texel size and addressing once a
 * row and runs a loop built for that pair, while Linear blends the four texels round a point.
 * Coordinates carry 16 fraction bits, and Texel_Row moves the caller's on as it goes.
 */
#include "platform/d3d_sample.h"

#include <cstring>

D3DSampler::D3DSampler(IDirectDrawSurface4* texture, bool keyed, bool alphaPalette, bool wrap)
    : wrap_(wrap) {
    // Without a texture the members keep their defaults: no pixels, which Point answers with
    // white, and a size of 1 x 1 that callers can still multiply by.
    if (!texture) return;
    bits_ = texture->Pixels();
    pitch_ = texture->Pitch();
    width_ = texture->Width();
    height_ = texture->Height();
    const DDPIXELFORMAT& f = texture->Format();
    bytes_ = static_cast<int>(f.dwRGBBitCount) / 8;
    layout_ = D3DLayout::Of(f);
    DDCOLORKEY key{};
    // The key counts only if the caller asks for it and the texture has one. Otherwise the limits
    // are not consulted, as Keyed tests keyed_ first.
    keyed_ = keyed && texture->Source_Key(&key);
    keyLow_ = key.dwColorSpaceLowValue;
    keyHigh_ = key.dwColorSpaceHighValue;
    if (f.dwFlags & DDPF_PALETTEINDEXED8) {
        // Without a palette every index is opaque black.
        for (u32& p : palette_) p = 0xff000000;
        if (IDirectDrawPalette* palette = texture->Palette()) {
            bool alpha = alphaPalette && palette->Has_Alpha();
            const PALETTEENTRY* e = palette->Entries();
            for (int i = 0; i < 256; ++i)
                palette_[i] = static_cast<u32>(alpha ? e[i].peFlags : 255) << 24 |
                              static_cast<u32>(e[i].peRed) << 16 |
                              static_cast<u32>(e[i].peGreen) << 8 | e[i].peBlue;
        }
        // Points into this same object. Colour takes a set table as the sign of a palette texture
        // and looks the index up instead of unpacking channels.
        table_ = palette_;
    }
}

namespace {
// Texel addressing along a row, as D3DSampler::Address gives it: clamped,
// wrapped by a mask when the size is a power of two, wrapped by division.
enum class Addressing { Clamp, Mask, Modulo };

template <Addressing kMode>
i64 Address_Of(i64 i, i64 size) {
    if constexpr (kMode == Addressing::Clamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else if constexpr (kMode == Addressing::Mask) {
        // Works for negative texels too: with size 8, -1 & 7 is 7, the last texel.
        return i & (size - 1);
    } else {
        // The remainder takes the sign of i, so negatives are moved up by one size: -1 with size 6
        // gives -1, then 5.
        i64 m = i % size;
        return m < 0 ? m + size : m;
    }
}

template <int kBytes>
u32 Stored(const u8* p) {
    if constexpr (kBytes == 1) {
        return *p;
    } else {
        u16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
}

// The row's texels with every setting a constant, so that the loop keeps
// to a handful of registers; a row that stays on one line of the texture
// (most do: drawn upright) finds the line once.
template <int kBytes, Addressing kMode, bool kOneLine>
void Texels(const u8* bits, size_t pitch, i64 width, i64 height, i64& u, i64& v, i64 du, i64 dv,
            int count, u32* out) {
    i64 cu = u, cv = v;
    // The shift rounds down, so a coordinate just below zero is texel -1, not 0, and wraps to the
    // far edge.
    const u8* line = bits + static_cast<size_t>(Address_Of<kMode>(cv >> 16, height)) * pitch;
    for (int k = 0; k < count; ++k, cu += du, cv += dv) {
        if constexpr (!kOneLine)
            line = bits + static_cast<size_t>(Address_Of<kMode>(cv >> 16, height)) * pitch;
        out[k] =
            Stored<kBytes>(line + static_cast<size_t>(Address_Of<kMode>(cu >> 16, width)) * kBytes);
    }
    // Hands back the coordinates after the last texel, so that a row read in several chunks
    // carries on without a gap.
    u = cu, v = cv;
}

template <int kBytes, Addressing kMode>
void Texels_Along(const u8* bits, size_t pitch, i64 width, i64 height, i64& u, i64& v, i64 du,
                  i64 dv, int count, u32* out) {
    if (dv == 0)
        Texels<kBytes, kMode, true>(bits, pitch, width, height, u, v, du, dv, count, out);
    else
        Texels<kBytes, kMode, false>(bits, pitch, width, height, u, v, du, dv, count, out);
}

template <int kBytes>
void Texels_Of_Size(Addressing mode, const u8* bits, size_t pitch, i64 width, i64 height, i64& u,
                    i64& v, i64 du, i64 dv, int count, u32* out) {
    switch (mode) {
        case Addressing::Clamp:
            return Texels_Along<kBytes, Addressing::Clamp>(bits, pitch, width, height, u, v, du, dv,
                                                           count, out);
        case Addressing::Mask:
            return Texels_Along<kBytes, Addressing::Mask>(bits, pitch, width, height, u, v, du, dv,
                                                          count, out);
        case Addressing::Modulo:
            return Texels_Along<kBytes, Addressing::Modulo>(bits, pitch, width, height, u, v, du,
                                                            dv, count, out);
    }
}

// a + (b - a) x f / 256 on each component, two components a multiply.
u32 Lerp(u32 a, u32 b, u32 f) {
    // Each component has 8 spare bits above it, and 255 x 256 still fits in 16, so nothing carries
    // into its neighbour. From 0 to 200 with f 64: 200 x 64 / 256 = 50.
    u32 rb = ((a & 0xff00ff) * (256 - f) + (b & 0xff00ff) * f) >> 8 & 0xff00ff;
    u32 ag = ((a >> 8 & 0xff00ff) * (256 - f) + (b >> 8 & 0xff00ff) * f) >> 8 & 0xff00ff;
    return rb | ag << 8;
}
}  // namespace

void D3DSampler::Texel_Row(i64& u, i64& v, i64 du, i64 dv, int count, u32* out) const {
    // One mode serves both axes, so a single size that is no power of two sends both to Modulo,
    // which gives the same result for powers.
    const bool powers = (width_ & (width_ - 1)) == 0 && (height_ & (height_ - 1)) == 0;
    const Addressing mode =
        !wrap_ ? Addressing::Clamp : (powers ? Addressing::Mask : Addressing::Modulo);
    const size_t pitch = static_cast<size_t>(pitch_);
    switch (bytes_) {
        case 1:
            return Texels_Of_Size<1>(mode, bits_, pitch, width_, height_, u, v, du, dv, count, out);
        case 2:
            return Texels_Of_Size<2>(mode, bits_, pitch, width_, height_, u, v, du, dv, count, out);
        default:
            for (int k = 0; k < count; ++k, u += du, v += dv) out[k] = Texel(u, v);
    }
}

bool D3DSampler::Linear(i64 u, i64 v, u32* argb) const {
    // The pixel is keyed out when the texel point sampling takes is; other
    // keyed texels are left out of the average.
    u32 nearest = 0;
    if (!bits_) return Point(u, v, argb);
    if (keyed_ && !Point(u, v, &nearest)) return false;
    // Moves the origin to texel centres: u = 2.5 becomes 2.0, so texel 2 has the full weight and
    // fx is 0.
    u -= 0x8000, v -= 0x8000;  // texel centres
    u32 fx = static_cast<u32>(u >> 8 & 0xff), fy = static_cast<u32>(v >> 8 & 0xff);
    // Both neighbours go through Address, so at the edge wrapping blends the last texel with the
    // first and clamping repeats the last.
    int is[2] = {Address(u >> 16, width_), Address((u >> 16) + 1, width_)};
    int js[2] = {Address(v >> 16, height_), Address((v >> 16) + 1, height_)};
    u32 raw[4];
    bool anyKeyed = false;
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the column and bit 1 the row, the order the weights below follow.
        raw[k] = Raw(is[k & 1], js[k >> 1]);
        anyKeyed |= Keyed(raw[k]);
    }
    if (!anyKeyed) {
        *argb = Lerp(Lerp(Colour(raw[0]), Colour(raw[1]), fx),
                     Lerp(Colour(raw[2]), Colour(raw[3]), fx), fy);
        return true;
    }
    // The weights add up to 65536, and 255 times that fits in 32 bits.
    u32 weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
    u32 sum[4] = {}, total = 0;
    for (int k = 0; k < 4; ++k) {
        if (!weights[k] || Keyed(raw[k])) continue;
        u32 c = Colour(raw[k]);
        for (int ch = 0; ch < 4; ++ch) sum[ch] += weights[k] * (c >> (ch * 8) & 0xff);
        total += weights[k];
    }
    if (total == 0) {
        *argb = nearest;
        return true;
    }
    u32 out = 0;
    // Dividing by the weight actually used keeps the brightness when keyed texels drop out. With
    // fx 64, fy 0 and raw[1] keyed, only 49152 counts and the result is raw[0]'s colour.
    for (int ch = 0; ch < 4; ++ch) out |= (sum[ch] + total / 2) / total << (ch * 8);
    *argb = out;
    return true;
}
