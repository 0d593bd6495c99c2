/*
 * Answers tile questions from constant tables: slope kind, a section variant's grid cell, its sort
 * bit, its blocked path cells and its drawing offset. Nothing here keeps state, so calls may come
 * in any order. Shape codes 58 to 61 are sections, whose variants number the filled cells of a 5
 * by 8 layout. The block masks and flat sets are indexed by that numbering, so renumbering a
 * layout means changing them too.
 */
#include "world/tiles/tile_tables.h"

namespace {

constexpr i8 N = -1;
using Layout = i8[SECTION_ROWS][SECTION_COLUMNS];

// Layouts 58 and 59 mirror each other in outline, as do 60 and 61, but each numbers its cells left
// to right and top to bottom, so the numbers need not mirror: variant 0 stands in column 0 of 58
// and column 3 of 59.
constexpr Layout LAYOUT_58 = {{0, 1, N, N, N},    {2, 3, 4, N, N},    {5, 6, 7, 8, N},
                              {N, 9, 10, 11, 12}, {N, N, 13, 14, 15}, {N, N, N, 16, 17},
                              {N, N, N, N, 18},   {N, N, N, N, N}};
constexpr Layout LAYOUT_59 = {{N, N, N, 0, 1},    {N, N, 2, 3, 4},    {N, 5, 6, 7, 8},
                              {9, 10, 11, 12, N}, {13, 14, 15, N, N}, {16, 17, N, N, N},
                              {18, N, N, N, N},   {N, N, N, N, N}};
constexpr Layout LAYOUT_60 = {{N, N, N, N, N},     {N, N, 0, 1, N},    {N, N, 2, 3, N},
                              {N, 4, 5, 6, 7},     {8, 9, 10, 11, 12}, {13, 14, 15, 16, 17},
                              {18, 19, 20, 21, N}, {22, 23, 24, N, N}};
constexpr Layout LAYOUT_61 = {{N, N, N, N, N},     {N, 0, 1, N, N},    {N, 2, 3, N, N},
                              {4, 5, 6, 7, N},     {8, 9, 10, 11, 12}, {13, 14, 15, 16, 17},
                              {N, 18, 19, 20, 21}, {N, N, 22, 23, 24}};

// One byte per row, column 0 in bit 4 and column 4 in bit 0. The filled cells whose bit is clear
// are exactly the FLAT variants of Tile_Draw_Offset, so the two must change together.
constexpr u8 SORT_61[SECTION_ROWS] = {0b11111, 0b11111, 0b11111, 0b01111,
                                      0b00111, 0b00011, 0b00001, 0b00000};
constexpr u8 SORT_60[SECTION_ROWS] = {0b11111, 0b11111, 0b11111, 0b11110,
                                      0b11100, 0b11000, 0b10000, 0b00000};

const Layout* Layout_Of(i32 shapeCode) {
    switch (shapeCode) {
        case 58:
            return &LAYOUT_58;
        case 59:
            return &LAYOUT_59;
        case 60:
            return &LAYOUT_60;
        case 61:
            return &LAYOUT_61;
        default:
            return nullptr;
    }
}

constexpr u8 MASKS_1_26[27] = {0,   192, 48,  207, 63,  255, 255, 243, 252, 63,  207, 119, 119, 119,
                               238, 238, 238, 255, 255, 255, 255, 204, 51,  255, 255, 255, 255};
constexpr u8 MASKS_58[19] = {0, 1, 207, 63, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 7, 127, 16, 239, 48};
constexpr u8 MASKS_59[19] = {8, 0, 0, 207, 63, 0, 0, 0, 0, 4, 0, 0, 0, 207, 14, 0, 127, 128, 192};

// Masks per definition for codes 60 and 61; being listed here also decides whether a definition
// gets masks for 58 and 59.
struct SectionMasks {
    i32 definition;
    u8 code60[25];
    u8 code61[25];
};
constexpr SectionMasks SECTION_MASKS[] = {
    {0,
     {0, 27, 0, 247, 0, 0, 16, 8, 207, 0, 0, 0, 196, 255, 12, 0, 0, 0, 255, 206, 0, 0, 96, 230, 0},
     {141, 0, 246, 0, 1, 200, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 19, 255, 0, 0, 55, 255, 0, 118, 224}},
    {1,
     {0, 63, 0, 247, 0, 0, 49, 12, 76, 0, 0, 0, 196, 239, 0, 0, 0, 0, 255, 238, 0, 0, 16, 238, 0},
     {207, 0, 54, 0, 3, 200, 0, 0, 50, 0, 0, 0, 35, 0, 0, 0, 0, 127, 0, 0, 119, 255, 0, 118, 128}},
    {100,
     {0, 27, 0, 115, 0, 0, 16, 8, 4, 0, 0, 0, 196, 239, 0, 0, 0, 0, 255, 140, 0, 0, 96, 230, 0},
     {141, 0, 54, 0, 1, 200, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 0, 127, 0, 0, 19, 255, 0, 118, 224}},
    {101,
     {0, 27, 0, 115, 0, 0, 16, 12, 4, 0, 0, 0, 196, 239, 0, 0, 0, 0, 255, 142, 0, 0, 0, 226, 0},
     {141, 0, 54, 0, 3, 200, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 0, 127, 0, 0, 23, 255, 0, 116, 0}},
    {200,
     {0,   51,  0, 119, 0, 0,   16,  200, 15, 0,   0,   0,  227,
      255, 142, 0, 0,   0, 255, 239, 0,   0,  240, 247, 136},
     {142, 0, 238, 0,  17,  236, 0, 0,   124, 0,  0,   0,  15,
      0,   0, 0,   23, 255, 0,   0, 255, 255, 17, 254, 224}},
    {201,
     {1,   31, 16, 247, 0, 0,   49,  140, 206, 0,  0,   0, 196,
      255, 8,  0,  0,   0, 255, 206, 0,   0,   16, 230, 0},
     {143, 8, 254, 128, 19,  200, 0, 0,  50,  0, 0,   0,  55,
      0,   0, 0,   1,   255, 0,   0, 55, 255, 0, 118, 128}},
};

}  // namespace

i32 World_Tile_Base(i32 worldType) {
    switch (worldType) {
        case 1:
            return 0;
        case 2:
            return 100;
        case 4:
            return 200;
        default:
            return -1;
    }
}

i32 Tile_Slope_Kind(i32 tileKind, i32 shapeCode) {
    if (tileKind == TILE_KIND_ANIMATED || (shapeCode >= 0 && shapeCode < 35)) return 0;
    switch (shapeCode) {
        case 61:
            return 3;
        case 60:
            return 2;
        case 59:
            return 5;
        case 58:
            return 4;
        default:
            return -1;
    }
}

// Scans the layout and writes column and row only on a match: code 60, variant 4 gives column 1,
// row 3. The test against N keeps a variant of -1 from matching an empty cell.
i32 Section_Position(i32 shapeCode, i32 variant, i32* column, i32* row) {
    const Layout* layout = Layout_Of(shapeCode);
    if (!layout) return 0;
    for (i32 r = 0; r < SECTION_ROWS; ++r)
        for (i32 c = 0; c < SECTION_COLUMNS; ++c)
            if ((*layout)[r][c] != N && (*layout)[r][c] == variant) {
                *column = c;
                *row = r;
                return 1;
            }
    return 0;
}

i32 Section_Sorts_Lower(i32 shapeCode, i32 column, i32 row) {
    if (column < 0 || column >= SECTION_COLUMNS || row < 0 || row >= SECTION_ROWS) return 0;
    const u8* table = shapeCode == 61 ? SORT_61 : shapeCode == 60 ? SORT_60 : nullptr;
    // For code 61, row 3 (01111), column 0 shifts by 4 and gives 0, while column 1 shifts by 3 and
    // gives 1.
    return table ? (table[row] >> (SECTION_COLUMNS - 1 - column)) & 1 : 0;
}

// The code is copied first, so one that is rejected or kept comes back unchanged, with variant
// untouched. Codes 29 and 43 become variants 0 and 13 of 60; 46 and 59 become variants 0 and 13 of
// 61.
i32 Convert_Old_Shape_Code(i32 code, i32* newCode, i32* variant) {
    *newCode = code;
    if (code < 28 || code > 59) return 1;
    if (code == 28 || code == 30 || code == 44 || code == 45) return 0;
    if (code <= 43) {
        *newCode = 60;
        *variant = code == 29 ? 0 : code - 30;
    } else {
        *newCode = 61;
        *variant = code - 46;
    }
    return 1;
}

u8 Tile_Block_Mask(i32 definitionId, i32 shapeCode, i32 variant) {
    if (shapeCode >= 1 && shapeCode <= 26) return MASKS_1_26[shapeCode];
    if (variant < 0) return 255;
    if (shapeCode == 58 || shapeCode == 59) {
        // Both tables hold 19 entries shared by all listed definitions, so the loop only checks
        // that the definition is listed. The fallback 255 sets all eight bits, which blocks every
        // path cell.
        if (variant > 18) return 255;
        for (const SectionMasks& m : SECTION_MASKS)
            if (m.definition == definitionId)
                return shapeCode == 58 ? MASKS_58[variant] : MASKS_59[variant];
        return 255;
    }
    if ((shapeCode == 60 || shapeCode == 61) && variant <= 24) {
        for (const SectionMasks& m : SECTION_MASKS)
            if (m.definition == definitionId)
                return shapeCode == 60 ? m.code60[variant] : m.code61[variant];
    }
    return 255;
}

i32 Tile_Draw_Offset(i32 definitionId, i32 shapeCode, i32 variant) {
    if (definitionId != 0) return 0;
    switch (shapeCode) {
        case 5:
        case 6:
        case 12:
        case 15:
            return -32;
        case 7:
        case 8:
        case 13:
        case 16:
            return -64;
        case 60: {
            // The set bits are variants 7, 11, 12, 15 to 17 and 19 to 24. The range check must
            // come before the shift, because shifting by 32 or more is undefined.
            constexpr u32 FLAT = 1u << 7 | 1u << 11 | 1u << 12 | 0x7u << 15 | 0x3Fu << 19;
            return variant >= 0 && variant < 32 && (FLAT >> variant & 1) ? 0 : -64;
        }
        case 61: {
            constexpr u32 FLAT = 1u << 4 | 1u << 8 | 1u << 9 | 0x7u << 13 | 0x7u << 18 | 0x7u << 22;
            return variant >= 0 && variant < 32 && (FLAT >> variant & 1) ? 0 : -64;
        }
        default:
            return 0;
    }
}
