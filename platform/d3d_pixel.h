// Pixel layouts described by channel masks: 8-bit components in and out.
#pragma once

#include <bit>
#include <cstring>

#include "platform/ddraw.h"

struct D3DChannel {
    int shift = 0;
    int bits = 0;  // 0: the layout has no such channel
    u32 mask = 0;
    u32 low = 0;    // the channel's value mask once shifted down
    u32 widen = 1;  // value x widen >> down repeats the bits to fill 8
    int down = 0;

    static D3DChannel Of(DWORD mask) {
        D3DChannel c;
        c.mask = mask;
        if (!mask) return c;
        c.shift = std::countr_zero(mask);
        c.bits = std::countr_one(mask >> c.shift);
        c.low = c.bits >= 32 ? 0xffffffff : (1u << c.bits) - 1;
        if (c.bits >= 8) {
            c.down = c.bits - 8;
        } else {
            // Copies of the value side by side, then the top 8 bits.
            int copies = (8 + c.bits - 1) / c.bits;
            c.widen = 0;
            for (int i = 0; i < copies; ++i) c.widen |= 1u << (i * c.bits);
            c.down = copies * c.bits - 8;
        }
        return c;
    }
    // The channel's value widened to 0..255 (bit replication); `missing`
    // when the layout has no such channel.
    u32 Read(u32 pixel, u32 missing) const {
        if (!bits) return missing;
        return ((pixel >> shift & low) * widen) >> down;
    }
    u32 Write(u32 c) const {
        if (!bits) return 0;
        u32 v = bits >= 8 ? c << (bits - 8) : c >> (8 - bits);
        return (v << shift) & mask;
    }
};

struct D3DLayout {
    D3DChannel a, r, g, b;
    int bytes = 2;

    static D3DLayout Of(const DDPIXELFORMAT& f) {
        D3DLayout l;
        l.a = D3DChannel::Of(f.dwFlags & DDPF_ALPHAPIXELS ? f.dwRGBAlphaBitMask : 0);
        l.r = D3DChannel::Of(f.dwRBitMask);
        l.g = D3DChannel::Of(f.dwGBitMask);
        l.b = D3DChannel::Of(f.dwBBitMask);
        l.bytes = static_cast<int>(f.dwRGBBitCount) / 8;
        return l;
    }
    u32 Pack(u32 argb) const {
        return a.Write(argb >> 24) | r.Write(argb >> 16 & 0xff) | g.Write(argb >> 8 & 0xff) |
               b.Write(argb & 0xff);
    }
    u32 Unpack(u32 pixel) const {
        return a.Read(pixel, 255) << 24 | r.Read(pixel, 0) << 16 | g.Read(pixel, 0) << 8 |
               b.Read(pixel, 0);
    }
};

// Pixels and depth values of 2 or 4 bytes; sizes known to the compiler
// keep these copies inline.
inline u32 D3D_Read_Pixel(const u8* p, int bytes) {
    if (bytes == 2) {
        u16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void D3D_Write_Pixel(u8* p, int bytes, u32 v) {
    if (bytes == 2) {
        u16 w = static_cast<u16>(v);
        std::memcpy(p, &w, 2);
    } else {
        std::memcpy(p, &v, 4);
    }
}
