// The row walk shared by every run-length blitter, instantiated per draw mode
// and clip variant so that the unclipped and vertical variants test nothing
// per pixel and the edge variants only cut runs at their columns. A mirrored
// walk puts the frame's column c at x + width - 1 - c.
#pragma once

#include "engine/display/display_state.h"
#include "engine/sprites/blit_rle.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_rle.h"

enum class BlitClip { None, Right, Left, Vertical, All };

struct BlitArea {
    i32 x, y;     // the frame's top-left corner on the page
    i32 yBottom;  // y + height - 1
    i32 clipX0, clipY0, clipX1, clipY1;
    i32 width;  // read by the mirrored walk only
};

// Mode: a type with PIXEL_BYTES (bytes of a run pixel) and
// void operator()(u16* page pixel, const u8* run pixel).
template <BlitClip Clip, typename Mode, bool Mirror = false>
i32 Blit_Frame(i32 page, const BlitArea& a, const u8* p, const u8* header, i32 height, Mode mode) {
    constexpr u32 bytes = Mode::PIXEL_BYTES;
    const HMXFrameHeader f = HMX_Frame_Header(header);
    u8* base = Page_Table[Page_Number(page)];
    const i64 pitch = Page_Pitch;

    i64 row;     // page row of the first row drawn
    i64 rows;    // coded rows to draw
    i32 column;  // column of the first run, counted from x
    if constexpr (Clip == BlitClip::None) {
        row = i64{a.y} + height - 1 - f.emptyRows;
        rows = i64{height} - f.emptyRows;
        column = f.startColumn;
    } else {
        const i64 bottom = a.yBottom < a.clipY1 ? a.yBottom : a.clipY1;
        const i64 top = a.y > a.clipY0 ? a.y : a.clipY0;
        const i64 visible = bottom - top + 1;
        const i64 below = i64{a.yBottom} - bottom;
        if (visible <= 0 || f.emptyRows >= below + visible) return 1;
        if (f.emptyRows >= below) {
            row = i64{a.yBottom} - f.emptyRows;
            rows = visible - (f.emptyRows - below);
            column = f.startColumn;
        } else {
            for (i64 n = below - f.emptyRows; n > 0; --n) p = Rle_Skip_Row(p, bytes);
            row = bottom;
            rows = visible;
            column = 0;
        }
    }
    // Frame column limits: pixels from `left` and below `right`; mirrored,
    // the page's right clip edge limits the frame's first columns.
    [[maybe_unused]] const i64 last = i64{a.x} + a.width - 1;
    [[maybe_unused]] const i64 left = Mirror ? last - a.clipX1 : i64{a.clipX0} - a.x;
    [[maybe_unused]] const i64 right = Mirror ? last - a.clipX0 + 1 : i64{a.clipX1} - a.x + 1;

    for (; rows > 0; --rows, --row, column = 0) {
        u16* line = reinterpret_cast<u16*>(base + row * pitch);
        i64 c = column;  // counted from x; page column a.x + c
        for (;;) {
            const u16 w = Rle_Word(p);
            p += 2;
            if (w == RLE_END_OF_ROW) break;
            if (!(w & RLE_RUN)) {
                c += w;
                continue;
            }
            const i64 n = w & RLE_COUNT;
            i64 from = 0, to = n;  // the part of the run that is drawn
            if constexpr (Clip == BlitClip::Left || Clip == BlitClip::All)
                if (c < left) from = left - c < n ? left - c : n;
            if constexpr (Clip == BlitClip::Right || Clip == BlitClip::All)
                if (c + n > right) to = right - c > from ? right - c : from;
            const u8* s = p + from * bytes;
            if constexpr (Mirror) {
                u16* d = line + (last - c - from);
                for (i64 k = to - from; k > 0; --k, --d, s += bytes) mode(d, s);
            } else {
                u16* d = line + (a.x + c + from);
                for (i64 k = to - from; k > 0; --k, ++d, s += bytes) mode(d, s);
            }
            p += n * bytes;
            c += n;
        }
    }
    return 1;
}
