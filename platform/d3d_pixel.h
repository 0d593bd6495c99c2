// Pixel layouts described by channel masks: 8-bit components in and out.
#pragma once

#include <bit>

#include "platform/ddraw.h"

struct D3DChannel {
    int shift = 0;
    int bits = 0;  // 0: the layout has no such channel
    u32 mask = 0;

    static D3DChannel Of(DWORD mask) {
        D3DChannel c;
        c.mask = mask;
        if (mask) {
            c.shift = std::countr_zero(mask);
            c.bits = std::countr_one(mask >> c.shift);
        }
        return c;
    }
    // The channel's value widened to 0..255 (bit replication); `missing`
    // when the layout has no such channel.
    u32 Read(u32 pixel, u32 missing) const {
        if (!bits) return missing;
        u32 v = (pixel & mask) >> shift;
        if (bits >= 8) return v >> (bits - 8);
        u32 out = v << (8 - bits);
        for (int have = bits; have < 8; have += bits) out |= out >> bits;
        return out & 0xff;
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
