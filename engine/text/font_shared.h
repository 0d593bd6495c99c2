// Helpers that the font loaders, the glyph renderers and the text calls
// share; not part of the font interface.
#pragma once

#include "engine/base/lib_error.h"
#include "engine/text/font.h"

// The font record of a handle; a bad handle sets LIBERR_BAD_FONT.
inline Font* Resolve_Font(MemHandle handle) {
    Font* font = Font_Record(handle);
    if (font == nullptr) LibError = LIBERR_BAD_FONT;
    return font;
}

struct JamoSections {
    u32 initials;
    u32 vowels;
    u32 finals;
};

inline JamoSections Jamo_Sections(const Font& font) {
    return {font.jamoSections[0], font.jamoSections[1], font.jamoSections[2]};
}

// The shared 2048-byte work buffer of the kind-3 fonts: the first font takes
// it, the last one frees it. Acquire gives 0 when it cannot be allocated.
i32 Prop_Work_Buffer_Acquire();
void Prop_Work_Buffer_Release();
u16* Prop_Work_Buffer();
i32 Prop_Work_Buffer_Users();

constexpr u32 PROP_WORK_BUFFER_BYTES = 2048;
constexpr u32 BITMAP_TEXTURE_BYTES = 2048;

// Bytes per pixel of the scratch cells. The scratch is allocated once at
// load and must hold a cell at the deepest page format (16 bits), whatever mode
// comes later.
constexpr u32 SCRATCH_PIXEL_BYTES = 2;

// The glyph scratch of `glyphBytes` and the pixel and background scratch of
// one cell; 0 (with everything freed) when memory is short.
i32 Font_Alloc_Scratch(Font* font, u32 glyphBytes);

// Window = clip = the whole screen.
void Font_Init_Screen(Font* font);

// Frees the glyph textures and their pixel buffers of any kind of font.
void Font_Release_Textures(Font* font);

// The texture buffers of a GDI font: side = the smallest power of two
// above the larger cell dimension. 0 when memory is short.
i32 Font_Create_Gdi_Textures(Font* font);

// The bitmap texture buffers of a .syf font. 0 when memory is short.
i32 Font_Create_Bitmap_Textures(Font* font);

void Glyph_Cache_Free(Font* font);

// Characters are written into the page: under the software driver, and
// under the 2D-only driver, whose page entries are the same and which has
// no texture entries.
bool Page_Output();

// The driver has the entries that glyph textures are drawn with.
bool Texture_Output_Available();

// The proportional glyph drawn for a single-byte character of a kind-3
// font: entry (c - first character), entry 0 outside the font; a blank
// glyph when the font has no table.
const PropGlyph& Prop_Glyph(const Font* font, u8 c);

// The code page as the platform calls take it.
UINT Font_Code_Page();
bool Font_Is_Lead_Byte(u8 byte);
