// Unpacking a window of one frame into a plain pixel buffer (texture
// building). Rows are coded bottom first; buffer row r holds source row y0 + r.
#include <cstring>

#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_rle.h"
#include "engine/sprites/palette.h"

namespace {
// The frame to decode when the window's corner lies on the set and the frame
// exists, else -1.
i32 Window_Frame(const HMXSprite* set, i32 x0, i32 y0, i32 frame) {
    if (x0 < 0 || y0 < 0 || x0 >= set->width || y0 >= set->height) return -1;
    return HMX_Resolve_Frame(set, frame);
}

// Walks the window (x0, y0, w, h) of a frame and calls put(buffer index,
// run pixel) for every run pixel inside it. 0 when refused.
template <typename Put>
i32 Decode_Window(const HMXSprite* set, i32 x0, i32 y0, i32 w, i32 h, i32 frame, Put put) {
    frame = Window_Frame(set, x0, y0, frame);
    if (frame < 0) return 0;
    if (w <= 0 || h <= 0) return 1;
    const u32 pixelBytes = Hmx_Pixel_Bytes(set);
    const HMXFrameHeader f = HMX_Frame_Header(set->frameHeaders[frame]);
    const u8* p = set->framePixels[frame];
    const i64 bottomCoded =
        i64{set->height} - 1 - f.emptyRows;  // source row of the first coded row
    const i64 last = (i64{y0} + h < set->height ? i64{y0} + h : set->height) - 1;
    if (y0 > bottomCoded) return 1;  // the window lies wholly in the empty rows
    i64 row = bottomCoded;
    i64 column = f.startColumn;
    for (; row > last; --row) {
        p = Rle_Skip_Row(p, pixelBytes);
        column = 0;
    }
    const i64 x1 = i64{x0} + w;
    for (; row >= y0; --row, column = 0) {
        const std::size_t rowBase =
            static_cast<std::size_t>(row - y0) * static_cast<std::size_t>(w);
        for (;;) {
            u16 word = Rle_Word(p);
            p += 2;
            if (word == RLE_END_OF_ROW) break;
            if (!(word & RLE_RUN)) {
                column += word;
                continue;
            }
            for (u32 n = word & RLE_COUNT; n > 0; --n, ++column, p += pixelBytes)
                if (column >= x0 && column < x1)
                    put(rowBase + static_cast<std::size_t>(column - x0), p);
        }
    }
    return 1;
}
}  // namespace

i32 HMX_Decode_Frame(const HMXSprite* set, u16* buffer, i32 x0, i32 y0, i32 w, i32 h, i32 frame) {
    // A paletted run pixel is one byte: there is no colour word to read.
    if (set->flags == HMX_FLAGS_PALETTED) return 0;
    return Decode_Window(set, x0, y0, w, h, frame,
                         [&](std::size_t at, const u8* px) { buffer[at] = Rle_Word(px + 1); });
}

i32 HMX_Decode_Frame_Pal(const HMXSprite* set, u8* buffer, i32 x0, i32 y0, i32 w, i32 h,
                         i32 frame) {
    // A refused window leaves the caller's buffer as it was.
    if (Window_Frame(set, x0, y0, frame) < 0) return 0;
    if (w > 0 && h > 0)
        std::memset(buffer, set->palette ? set->palette->markerIndex : 0,
                    static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    return Decode_Window(set, x0, y0, w, h, frame,
                         [&](std::size_t at, const u8* px) { buffer[at] = px[0]; });
}

i32 HMX_Decode_Frame_Shade(const HMXSprite* set, u8* buffer, i32 x0, i32 y0, i32 w, i32 h,
                           i32 frame) {
    if (set->flags == HMX_FLAGS_PALETTED) return 0;
    return Decode_Window(set, x0, y0, w, h, frame, [&](std::size_t at, const u8* px) {
        std::memcpy(buffer + at * 3, px, 3);
    });
}
