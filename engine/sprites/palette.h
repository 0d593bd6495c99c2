// CLM palettes: 256 colours read from a .CLM file, kept in a cache of 40 and
// found by name without regard to case, with the tables the active driver
// needs and four derived copies (tint, grey, colorize, scale) that can be
// made active in place of the base colours.
#pragma once

#include "platform/types.h"

class IDirectDrawPalette;

constexpr i32 PALETTE_CACHE_SIZE = 40;
constexpr i32 PALETTE_NAME_SIZE = 10;
// The colour (66, 86, 76) that marks the transparent index of a palette.
constexpr u8 PALETTE_MARKER_RED = 0x42;
constexpr u8 PALETTE_MARKER_GREEN = 0x56;
constexpr u8 PALETTE_MARKER_BLUE = 0x4C;
// The only entries a tint changes.
constexpr i32 PALETTE_TINT_FIRST = 250;
constexpr i32 PALETTE_TINT_LAST = 254;

enum PaletteKind : u8 {
    PALETTE_BASE = 0,
    PALETTE_TINTED = 1,
    PALETTE_GREY = 2,
    PALETTE_COLORIZED = 3,
    PALETTE_SCALED = 4,
};

// Tables hold 256 entries: 32-bit 0xFFRRGGBB colours, or 16-bit screen pixels
// under the software 3D driver (the 16-bit table and the scaled copy are
// always 16-bit).
struct Palette {
    void* active;
    void* tinted;
    u16* scaled;
    void* grey;
    void* colorized;
    i32 lastTint[3];
    float lastScale[3];
    i32 lastColorize[3];
    void* base;
    u16* table16;
    IDirectDrawPalette* ddBase;
    IDirectDrawPalette* ddGrey;
    IDirectDrawPalette* ddTinted;
    char name[PALETTE_NAME_SIZE];
    u8 cacheIndex;
    u8 markerIndex;
    u8 hasMarker;
    u8 activeKind;

    i32 Read_CLM(const char* fileName);
    void* Get_Table(i32 for2D) const;
    i32 Restore();
    i32 Grey();
    i32 Tint(i32 red, i32 green, i32 blue);
    i32 Scale(float red, float green, float blue);
    i32 Colorize(i32 red, i32 green, i32 blue);
    IDirectDrawPalette* Get_DD_Palette() const;
};

struct PaletteCache {
    Palette* slots[PALETTE_CACHE_SIZE];
    i32 count;
};
extern PaletteCache Palette_Cache;

void Palette_Init(Palette* palette);
Palette* Palette_Load(const char* name);
Palette* Palette_Get(i32 index);
void Palette_Free_Tables(Palette* palette);
void Palette_Free_All();
