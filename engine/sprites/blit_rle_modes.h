// The pixel modes of the run-length blitters, over the shared colour tables
// of the screen format.
#pragma once

#include "engine/display/pixel_format.h"
#include "engine/sprites/hmx_rle.h"

// The colour word of a 3-byte run pixel (shade byte first).
inline u16 Run_Colour(const u8* px) {
    return Rle_Word(px + 1);
}

// Half_Mask has to clear the lowest bit of each component, or the shift would push it into the
// component below. Two halves then add without a carry between components, but 31 and 31 give 30.
inline u16 Half_Of(u16 pixel) {
    return static_cast<u16>((pixel & Half_Mask) >> 1);
}

struct PlainMode {
    static constexpr u32 PIXEL_BYTES = 3;
    void operator()(u16* d, const u8* px) const { *d = Run_Colour(px); }
};

struct HalfMode {
    static constexpr u32 PIXEL_BYTES = 3;
    void operator()(u16* d, const u8* px) const {
        *d = static_cast<u16>(Half_Of(Run_Colour(px)) + Half_Of(*d));
    }
};

struct BlendMode {
    static constexpr u32 PIXEL_BYTES = 3;
    void operator()(u16* d, const u8* px) const {
        // Bits 1 to 4 of the shade are the source's weight and the page gets the rest of 15: shade
        // 16 gives 8 and 7, shade 30 gives 15 and 0.
        const u32 a = (px[0] >> 1) & 15;
        *d = static_cast<u16>(Shade_Table[Run_Colour(px)][a] + Shade_Table[*d][15 - a]);
    }
};

struct LightMode {
    static constexpr u32 PIXEL_BYTES = 3;
    // Looks up one component, with the page's value as the first index and the source's as the
    // second, and shifts the result back into place.
    static u32 Lift(u32 s, u32 d, u32 mask, u8 shift) {
        return u32{Brighten_Table[(d & mask) >> shift][(s & mask) >> shift]} << shift;
    }
    void operator()(u16* d, const u8* px) const {
        // A shade of 0 leaves the page pixel as it is, whatever the colour word holds.
        if (px[0] == 0) return;
        const u32 s = Run_Colour(px);
        *d = static_cast<u16>(Lift(s, *d, static_cast<u32>(Red_Mask), Red_Shift) |
                              Lift(s, *d, static_cast<u32>(Green_Mask), Green_Shift) |
                              Lift(s, *d, static_cast<u32>(Blue_Mask), Blue_Shift));
    }
};

// The index is an unchecked byte, so table needs 256 entries.
struct PalMode {
    static constexpr u32 PIXEL_BYTES = 1;
    const u16* table;
    void operator()(u16* d, const u8* px) const { *d = table[*px]; }
};

struct PalHalfMode {
    static constexpr u32 PIXEL_BYTES = 1;
    const u16* table;
    void operator()(u16* d, const u8* px) const {
        *d = static_cast<u16>(Half_Of(table[*px]) + Half_Of(*d));
    }
};
