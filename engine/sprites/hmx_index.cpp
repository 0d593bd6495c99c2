#include "engine/sprites/hmx_index.h"

#include "engine/base/lib_error.h"
#include "engine/sprites/hmx_rle.h"

namespace {
i32 Refuse() {
    LibError = LIBERR_BAD_FILE_DATA;
    return 0;
}

// Every word and run of the data lies inside it, so the colour conversion can
// walk it to its end.
bool Words_Complete(const u8* p, u32 size, u32 pixelBytes) {
    u32 at = 0;
    while (at < size) {
        if (size - at < 2) return false;
        u16 w = Rle_Word(p + at);
        at += 2;
        if (w & RLE_RUN) {
            u32 bytes = (w & RLE_COUNT) * pixelBytes;
            if (size - at < bytes) return false;
            at += bytes;
        }
    }
    return true;
}

// The frame codes at least `rows` rows, and no run of those rows reaches past
// the width (the first row starts at the start column).
bool Rows_Fit(const u8* p, u32 size, u32 pixelBytes, i64 width, i64 rows, i64 startColumn) {
    u32 at = 0;
    i64 column = startColumn;
    while (rows > 0) {
        if (size - at < 2) return false;
        u16 w = Rle_Word(p + at);
        at += 2;
        if (w == RLE_END_OF_ROW) {
            --rows;
            column = 0;
        } else if (w & RLE_RUN) {
            column += w & RLE_COUNT;
            if (column > width) return false;
            at += (w & RLE_COUNT) * pixelBytes;
        } else {
            column += w;  // a skip past the width is harmless until a run follows
        }
    }
    return true;
}
}  // namespace

HMXFrameHeader HMX_Frame_Header(const u8* h) {
    HMXFrameHeader f;
    f.alias = h[0];
    f.size = static_cast<u32>(h[1] | h[2] << 8 | h[3] << 16) | static_cast<u32>(h[4]) << 24;
    f.startColumn = Rle_Word(h + 5);
    f.emptyRows = Rle_Word(h + 7);
    return f;
}

i32 HMX_Index_Frames(HMXSprite* set, u32 dataSize) {
    const u32 count = static_cast<u32>(set->frameCount);
    const u32 pixelBytes = Hmx_Pixel_Bytes(set);
    u32 at = 0;
    for (u32 i = 0; i < count; ++i) {
        if (dataSize - at < HMX_FRAME_HEADER_SIZE) return Refuse();
        u8* header = set->data + at;
        HMXFrameHeader f = HMX_Frame_Header(header);
        at += HMX_FRAME_HEADER_SIZE;
        if (dataSize - at < f.size) return Refuse();
        if (!Words_Complete(header + HMX_FRAME_HEADER_SIZE, f.size, pixelBytes)) return Refuse();
        set->frameHeaders[i] = header;
        set->framePixels[i] = header + HMX_FRAME_HEADER_SIZE;
        at += f.size;
    }
    // Frames drawn as themselves must code their rows; an alias frame's own
    // data is never walked row by row, and its target must be such a frame.
    for (u32 i = 0; i < count; ++i) {
        i32 drawn = HMX_Resolve_Frame(set, static_cast<i32>(i));
        if (drawn < 0) return Refuse();
        if (drawn != static_cast<i32>(i)) {
            if (HMX_Resolve_Frame(set, drawn) != drawn) return Refuse();
            continue;
        }
        const u8* header = set->frameHeaders[i];
        HMXFrameHeader f = HMX_Frame_Header(header);
        if (f.emptyRows > set->height) return Refuse();
        if (!Rows_Fit(header + HMX_FRAME_HEADER_SIZE, f.size, pixelBytes, set->width,
                      set->height - i64{f.emptyRows}, f.startColumn))
            return Refuse();
    }
    return 1;
}

i32 HMX_Resolve_Frame(const HMXSprite* set, i32 frame) {
    if (frame < 0 || frame >= set->frameCount) return -1;
    if (set->flags & HMX_FLAG_ALIASES) {
        u8 alias = set->frameHeaders[frame][0];
        if (alias != 0) return alias - 1 < set->frameCount ? alias - 1 : -1;
    }
    return frame;
}
