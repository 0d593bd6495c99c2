/*
 * Holds the storage that fonts of several kinds share or build alike: the counted work buffer, the
 * scratch blocks, the glyph textures and the freeing of the glyph cache. The allocating functions
 * return 0 after undoing their own partial work, so a caller has only the rest of the font to
 * clean up. Cell sizes and kind must be in the record before scratch or textures are made, since
 * the sizes and pixel formats derive from them.
 */
#include <cstring>
#include <initializer_list>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/text/font_shared.h"
#include "engine/textures/texture.h"
#include "platform/codepage.h"

namespace {

u16* Work_Buffer = nullptr;
// The buffer exists exactly while this is above zero.
i32 Work_Buffer_Users = 0;

void Free_Scratch(Font* font) {
    for (MemHandle* scratch : {&font->glyphScratch, &font->pixelScratch, &font->backScratch}) {
        if (*scratch != 0) Free_Handle(*scratch);
        *scratch = 0;
    }
    font->glyphScratchBytes = 0;
}

}  // namespace

i32 Prop_Work_Buffer_Acquire() {
    if (Work_Buffer == nullptr) {
        Work_Buffer = static_cast<u16*>(New_Mem(PROP_WORK_BUFFER_BYTES));
        if (Work_Buffer == nullptr) return 0;
    }
    // Counted only on success, so a font whose acquire failed must not release. With two users,
    // the first release keeps the buffer and the second frees it.
    ++Work_Buffer_Users;
    return 1;
}

void Prop_Work_Buffer_Release() {
    if (Work_Buffer_Users == 0) return;
    if (--Work_Buffer_Users == 0) {
        Free_Mem(Work_Buffer);
        Work_Buffer = nullptr;
    }
}

u16* Prop_Work_Buffer() {
    return Work_Buffer;
}

i32 Prop_Work_Buffer_Users() {
    return Work_Buffer_Users;
}

// Replaces earlier scratch blocks, so their contents and handles are gone after the call. A 16 by
// 16 cell needs 512 bytes each for pixels and background.
i32 Font_Alloc_Scratch(Font* font, u32 glyphBytes) {
    Free_Scratch(font);
    u32 cellBytes = static_cast<u32>(font->cellWidth) * font->cellHeight * SCRATCH_PIXEL_BYTES;
    // A size of zero is asked for as one byte, so that an empty cell still gets a handle and is
    // not taken for a failure.
    font->glyphScratchBytes = glyphBytes == 0 ? 1 : glyphBytes;
    font->glyphScratch = Alloc_Mem(font->glyphScratchBytes);
    font->pixelScratch = Alloc_Mem(cellBytes == 0 ? 1 : cellBytes);
    font->backScratch = Alloc_Mem(cellBytes == 0 ? 1 : cellBytes);
    if (font->glyphScratch == 0 || font->pixelScratch == 0 || font->backScratch == 0) {
        Free_Scratch(font);
        return 0;
    }
    return 1;
}

void Font_Init_Screen(Font* font) {
    // The corners are inclusive: a 640 by 480 screen gives 0, 0, 639, 479. Font_Init clears the
    // record, so other settings have to follow this call.
    Font_Init(font, 0, 0, Screen_Width - 1, Screen_Height - 1);
}

void Font_Release_Textures(Font* font) {
    for (int i = 0; i < 2; ++i) {
        // A glyph texture owns its buffer; a buffer without one is freed here.
        if (font->glyphTexture[i] != nullptr) {
            Texture_Release(font->glyphTexture[i]);
        } else {
            if (font->bitmapTextureBuffer[i] != nullptr) Free_Mem(font->bitmapTextureBuffer[i]);
            if (font->gdiTextureBuffer[i] != nullptr) Free_Mem(font->gdiTextureBuffer[i]);
        }
        // Cleared even where the texture owned the buffer, since the pointer would otherwise
        // outlive it.
        font->bitmapTextureBuffer[i] = nullptr;
        font->gdiTextureBuffer[i] = nullptr;
        font->glyphTexture[i] = nullptr;
    }
}

i32 Font_Create_Gdi_Textures(Font* font) {
    u32 larger = font->cellWidth > font->cellHeight ? font->cellWidth : font->cellHeight;
    // The side ends strictly above the larger dimension: 24 gives 32, but 16 also gives 32.
    u32 side = 1;
    while (side <= larger) side *= 2;
    font->textureSide = static_cast<u16>(side);
    for (int i = 0; i < 2; ++i) {
        font->gdiTextureBuffer[i] = static_cast<u16*>(New_Mem(side * side * 2));
        if (font->gdiTextureBuffer[i] == nullptr) {
            Font_Release_Textures(font);
            return 0;
        }
        std::memset(font->gdiTextureBuffer[i], 0, side * side * 2);
        font->glyphTexture[i] =
            Texture_Create_Owned(font->gdiTextureBuffer[i], static_cast<i32>(side),
                                 static_cast<i32>(side), PIXEL_ARGB1555, 0);
        // With no texture to own it, the new buffer is freed directly by Font_Release_Textures,
        // along with the first pair if that was already complete.
        if (font->glyphTexture[i] == nullptr) {
            Font_Release_Textures(font);
            return 0;
        }
    }
    return 1;
}

i32 Font_Create_Bitmap_Textures(Font* font) {
    for (int i = 0; i < 2; ++i) {
        font->bitmapTextureBuffer[i] = static_cast<u16*>(New_Mem(BITMAP_TEXTURE_BYTES));
        if (font->bitmapTextureBuffer[i] == nullptr) {
            Font_Release_Textures(font);
            return 0;
        }
        std::memset(font->bitmapTextureBuffer[i], 0, BITMAP_TEXTURE_BYTES);
        // At 2 bytes a pixel, 32 by 32 fills the 2048-byte buffer exactly, while 16 by 16 uses the
        // first 512 bytes.
        i32 side = font->largeGlyphs ? 32 : 16;
        // Proportional glyphs hold coverage levels, for which ARGB4444 has 4 alpha bits; ARGB1555
        // has one, enough for 1-bit glyphs.
        i32 format = font->kind == FONT_PROPORTIONAL ? PIXEL_ARGB4444 : PIXEL_ARGB1555;
        font->glyphTexture[i] =
            Texture_Create_Owned(font->bitmapTextureBuffer[i], side, side, format, 0);
        if (font->glyphTexture[i] == nullptr) {
            Font_Release_Textures(font);
            return 0;
        }
    }
    font->currentTexture = 0;
    return 1;
}

void Glyph_Cache_Free(Font* font) {
    if (font->glyphCache == nullptr) return;
    // Each bitmap is a block of its own and is reachable only through the cache, so all go before
    // it.
    for (u8*& bitmap : font->glyphCache->bitmaps) {
        if (bitmap != nullptr) Free_Mem(bitmap);
        bitmap = nullptr;
    }
    Free_Mem(font->glyphCache);
    font->glyphCache = nullptr;
}

const PropGlyph& Prop_Glyph(const Font* font, u8 c) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const PropGlyph blank{0, nullptr};
    // Signed, so a character below the first one gives a negative entry and falls back to 0. With
    // a first character of 32, 'A' (65) gives entry 33.
    i32 entry = c - font->firstChar;
    if (entry < 0 || entry >= font->singleCount || entry >= PROPORTIONAL_GLYPHS) entry = 0;
    return font->propTable != nullptr ? font->propTable[entry] : blank;
}

UINT Font_Code_Page() {
    return static_cast<UINT>(Get_Code_Page());
}

bool Font_Is_Lead_Byte(u8 byte) {
    // The answer depends on the code page set at the time of the call, so the same byte may count
    // differently after Set_Code_Page.
    return IsDBCSLeadByteEx(Font_Code_Page(), byte) != 0;
}
