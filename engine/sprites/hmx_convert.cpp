/*
 * Rewrites the colour words of a set in place, finding them by walking the run-length data of
 * every frame. The result replaces the source, so a second pass over the same set would misread
 * words already converted.
 */
#include "engine/sprites/hmx_convert.h"

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/sprites/hmx_rle.h"

u16 HMX_Widen_444(u16 c) {
    // Full intensity 15 becomes 30, not 31, so 0x0FFF turns into 0x7BDE.
    return static_cast<u16>(((c >> 8) & 15) << 11 | ((c >> 4) & 15) << 6 | (c & 15) << 1);
}

u16 HMX_Convert_Pixel(HMXTarget target, u8 shade, u16 c) {
    const u32 r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    switch (target) {
        case HMXTarget::Screen:
            if (Screen_Format == PIXEL_RGB555) return c;
            return static_cast<u16>(
                Pack_Pixel(static_cast<i32>(r), static_cast<i32>(g), static_cast<i32>(b)));
        case HMXTarget::Argb4444:
            // Alpha comes from shade bits 1 to 4, so shade 30 gives 15.
            return static_cast<u16>(((shade >> 1) & 15) << 12 | (r >> 1) << 8 | (g >> 1) << 4 |
                                    b >> 1);
        case HMXTarget::Argb1555:
            return shade != 0 ? static_cast<u16>(c | 0x8000) : c;
    }
    return c;
}

void HMX_Convert_Colours(HMXSprite* set, HMXTarget target, bool widen) {
    for (i32 i = 0; i < set->frameCount; ++i) {
        u8* p = set->framePixels[i];
        const u8* end = p + HMX_Frame_Header(set->frameHeaders[i]).size;
        while (p < end) {
            u16 w = Rle_Word(p);
            p += 2;
            // A word without the run bit has no pixels behind it.
            if (!(w & RLE_RUN)) continue;
            for (u32 n = w & RLE_COUNT; n > 0; --n, p += 3) {
                // Pixels are taken as three bytes, so one-byte paletted data must not come here;
                // the shade byte stays unchanged.
                u16 c = Rle_Word(p + 1);
                if (widen) c = HMX_Widen_444(c);
                Rle_Put_Word(p + 1, HMX_Convert_Pixel(target, p[0], c));
            }
        }
    }
}
