// HMX sprite sets: numbered series of run-length coded frames of one width and
// height, loaded whole into the heap with their colours converted once to the
// pixel format in which they will be drawn or uploaded.
#pragma once

#include "platform/types.h"

struct Palette;

// Flag bits of a set as stored in the file.
constexpr u8 HMX_FLAG_SHADE = 0x01;
constexpr u8 HMX_FLAG_ALIASES = 0x20;
constexpr u8 HMX_FLAG_RGB444 = 0x80;
constexpr u8 HMX_FLAGS_PALETTED = 0x88;

// Size of the header in front of every frame's run-length data.
constexpr u32 HMX_FRAME_HEADER_SIZE = 9;

struct HMXSprite {
    u8* data;           // every frame header and its data, colours converted
    u8** framePixels;   // per frame: its run-length data (header + 9)
    u8** frameHeaders;  // per frame: its 9-byte header
    i32 width;
    i32 height;
    i32 frameCount;
    u8 flags;          // bit 7 removed when the loader took the colours as 4-4-4
    i32 pixelFormat;   // PixelFormat code of the converted colours
    Palette* palette;  // a paletted set's palette, owned by the palette cache
};

// The fields of a 9-byte frame header.
struct HMXFrameHeader {
    u8 alias;         // 1-based frame drawn in its place (with HMX_FLAG_ALIASES); 0 none
    u32 size;         // bytes of run-length data after the header
    u16 startColumn;  // column of the first coded row
    u16 emptyRows;    // transparent rows at the bottom, not coded
};
HMXFrameHeader HMX_Frame_Header(const u8* header);

void HMX_Init(HMXSprite* set);
void HMX_Free(HMXSprite* set);
i32 HMX_Load_Screen(HMXSprite* set, const char* name);
i32 HMX_Load(HMXSprite* set, const char* name, i32 forTexture);
i32 HMX_Get_Format(const HMXSprite* set);

// The frame whose data is drawn for frame: its alias target when the set has
// aliases and the frame names one; -1 for a frame outside the set.
i32 HMX_Resolve_Frame(const HMXSprite* set, i32 frame);

// Write the window (x0, y0, w, h) of a frame into a buffer of w x h pixels:
// 16-bit colour words, palette indexes (after filling the whole buffer with
// the marker index) or 3-byte shade pixels. 1 done, 0 refused.
i32 HMX_Decode_Frame(const HMXSprite* set, u16* buffer, i32 x0, i32 y0, i32 w, i32 h, i32 frame);
i32 HMX_Decode_Frame_Pal(const HMXSprite* set, u8* buffer, i32 x0, i32 y0, i32 w, i32 h, i32 frame);
i32 HMX_Decode_Frame_Shade(const HMXSprite* set, u8* buffer, i32 x0, i32 y0, i32 w, i32 h,
                           i32 frame);
