// Fonts: one handle type for bitmap fonts read from .syf files and for GDI
// fonts (created from an installed face or loaded from a .wnf glyph cache).
// The handle is a handle-heap block holding one Font record.
#pragma once

#include "engine/memory/heap.h"
#include "platform/gdi_font.h"
#include "platform/types.h"

class Texture;

enum FontKind : u8 {
    FONT_BITMAP = 0,        // .syf, fixed cells
    FONT_PROPORTIONAL = 3,  // .syf, proportional single-byte glyphs, composed Hangul
    FONT_GDI = 4,
};

enum FontFlag : u8 {
    FONT_TRANSPARENT = 0x01,
    FONT_OUTLINE = 0x02,
    FONT_PROPORTIONAL_ADVANCE = 0x04,
    FONT_SHADOW = 0x08,
    FONT_CARET_SHOWN = 0x20,
    FONT_CARET_SHAPE = 0xC0,
};

constexpr i16 CARET_NOT_DRAWN = -99;
constexpr int PROPORTIONAL_GLYPHS = 96;
constexpr int GLYPH_CACHE_ENTRIES = 3855;
constexpr int GLYPH_CACHE_QUESTION_MARK = 31;
constexpr int FACE_NAME_SIZE = 260;
constexpr int FACE_LIST_NAMES = 100;
constexpr int FACE_LIST_NAME_SIZE = 64;
constexpr int FACE_LIST_LIMIT = 99;

// kind 0: the single-byte glyphs.
struct SingleByteBlock {
    MemHandle widths;   // count bytes
    MemHandle bitmaps;  // count x glyph bytes
};

// The jamo glyphs from which Hangul syllables are composed.
struct JamoBlock {
    MemHandle bitmaps;  // jamo glyph count x glyph bytes
    u8* vowels;         // start of the vowel section
    u8* finals;         // start of the final-consonant section
};

// kind 3: one proportional single-byte glyph.
// A file record gives its width to its own entry and its bitmap to the entry
// of its character, so an entry's width and bitmap may come from different
// records; the bitmap keeps the width of its own rows.
struct PropGlyph {
    u8 width;        // the advance
    u8* bitmap;      // box height rows of bitmapWidth coverage bytes (0..31)
    u8 bitmapWidth;  // pixels in each row of the bitmap
};

// Columns of a proportional glyph that are drawn: never more than its bitmap
// holds.
inline u32 Prop_Drawn_Width(const PropGlyph& glyph) {
    return glyph.bitmap == nullptr           ? 0
           : glyph.width < glyph.bitmapWidth ? glyph.width
                                             : glyph.bitmapWidth;
}

// The glyph cache of a GDI font: every glyph of the common characters,
// rendered once.
struct GlyphCache {
    u8* bitmaps[GLYPH_CACHE_ENTRIES];
    u16 sizes[GLYPH_CACHE_ENTRIES];
    GLYPHMETRICS metrics[GLYPH_CACHE_ENTRIES];
    char faceName[FACE_NAME_SIZE];
    i32 height;
    i32 bold;
    i32 italic;
};

struct Font {
    u8 kind;
    u8 cellWidth;
    u8 cellHeight;
    u8 boxWidth;
    u8 boxHeight;
    u8 drawWidth;
    u8 drawHeight;
    u8 caretWidth;
    u8 caretHeight;
    u16 jamoCount;
    u8 firstChar;
    u8 singleCount;
    u8 flags;
    i32 textColor;
    i32 shadowColor;
    i32 backColor;
    i32 caretColor;
    u8 spacing;
    u16 page;
    u16 autoWrap;
    i16 cursorX, cursorY;
    i16 caretX, caretY;
    i16 windowX0, windowY0, windowX1, windowY1;
    i16 clipX0, clipY0, clipX1, clipY1;
    MemHandle glyphScratch;
    // Bytes of the glyph scratch that are the font's to use: what was asked
    // of the heap, not the block's size, which counts the block's header.
    u32 glyphScratchBytes;
    MemHandle pixelScratch;
    MemHandle backScratch;
    u16 glyphBytes;
    MemHandle singleBlock;  // SingleByteBlock
    MemHandle jamoBlock;    // JamoBlock
    u16* gdiTextureBuffer[2];
    u16 textureSide;
    Texture* glyphTexture[2];
    u16* bitmapTextureBuffer[2];
    u8 currentTexture;
    PropGlyph* propTable;
    HWND window;
    HDC dc;
    HFONT gdiFont;
    i32 largeGlyphs;
    GlyphCache* glyphCache;
    // Glyphs in the initial, vowel and final jamo sections (.syf header
    // A x 19 + 1, B x 21 + 1, C x 27 + 1, each kept to 8 bits).
    u8 jamoSections[3];
};

struct FaceList {
    char names[FACE_LIST_NAMES][FACE_LIST_NAME_SIZE];
    i32 count;
};

i32 Font_Load_SYF(const char* name, MemHandle* out);
i32 Font_Load_WNF(const char* name, MemHandle* out);
i32 Font_Create_GDI(const char* face, i32 height, MemHandle* out, i32 bold, i32 italic);
i32 Font_Free(MemHandle* handle);
Font* Font_Init(Font* font, i32 x0, i32 y0, i32 x1, i32 y1);
i32 Font_Alloc_Glyphs(MemHandle handle);
i32 Font_Free_Glyphs(Font* font);
HFONT Create_Charset_Font(const char* face, i32 height, i32 bold, i32 italic);
// The largest glyph bitmap size, 0 on failure.
i32 Font_Build_Glyph_Cache(Font* font);
i32 Glyph_Cache_Index(u32 code);
void Font_Enum_Faces();
FaceList* Get_Font_Face_List();

void Set_Code_Page(i32 codePage);
i32 Get_Code_Page();

// The record of a font handle, null when the handle resolves to nothing.
Font* Font_Record(MemHandle handle);

// Row bytes of a 1-bit glyph: .syf rows are whole bytes, GDI rows whole
// 4-byte words.
constexpr u32 Syf_Row_Bytes(u32 width) {
    return (width + 7) / 8;
}
constexpr u32 Gdi_Row_Bytes(u32 width) {
    return ((width + 31) / 8) & ~3u;
}
