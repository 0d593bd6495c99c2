// The HINFO shape file: a header naming the sprite set, the map colour, the
// origin and box, then one record of texture tiles per frame.
#pragma once

#include <vector>

#include "platform/types.h"

constexpr i32 HINFO_MAX_FRAMES = 100;
constexpr i32 HINFO_NAME_FIELD_SIZE = 16;
constexpr i32 HINFO_SET_NAME_SIZE = 9;

struct HinfoTile {
    u16 x, y;
};

struct HinfoFrame {
    u16 kept;
    u16 tileSize;
    u16 tileCount;
    std::vector<HinfoTile> tiles;
    i16 left, top, right, bottom;
};

struct HinfoFile {
    u16 flag;
    char setName[HINFO_SET_NAME_SIZE];
    u8 mapColor[3];
    i16 originX, originY;
    i16 left, top, right, bottom;
    std::vector<HinfoFrame> frames;
};

// While 1, frames keep only their single texture tile; interface shapes are
// loaded with it set to 0.
extern u8 Frame_Texture_Mode;

// Reads NAME (default extension SHP); false for a missing, short or broken
// file.
bool Read_Hinfo(const char* name, HinfoFile* out);

class Shape;

// The shape's frame count, origin and box (relative to the origin) from the
// file; current frame 0.
void Apply_Hinfo_Box(Shape* shape, const HinfoFile& file);

// Scales the box of a sprite-tile shape; the lower-right edge is scaled as
// the exclusive one.
void Scale_Hinfo_Box(Shape* shape, float s);
