// Reading the run-length data of sprite frames in place. Words are little
// endian and may lie at odd addresses (paletted runs have 1-byte pixels).
#pragma once

#include "engine/sprites/hmx.h"
#include "platform/types.h"

constexpr u16 RLE_RUN = 0x8000;  // a run of (word & RLE_COUNT) opaque pixels follows
constexpr u16 RLE_COUNT = 0x7FFF;
constexpr u16 RLE_END_OF_ROW = 0;  // otherwise a word is a count of transparent pixels

inline u16 Rle_Word(const u8* p) {
    return static_cast<u16>(p[0] | p[1] << 8);
}
inline void Rle_Put_Word(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// Bytes of one run pixel: a palette index, or a shade byte and a colour word.
inline u32 Hmx_Pixel_Bytes(const HMXSprite* set) {
    return set->flags == HMX_FLAGS_PALETTED ? 1 : 3;
}

// Passes over one coded row; returns the data just past its end-of-row word.
inline const u8* Rle_Skip_Row(const u8* p, u32 pixelBytes) {
    for (;;) {
        u16 w = Rle_Word(p);
        p += 2;
        if (w == RLE_END_OF_ROW) return p;
        if (w & RLE_RUN) p += (w & RLE_COUNT) * pixelBytes;
    }
}
