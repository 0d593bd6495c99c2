/*
 * Resets font records, allocates and frees the glyph storage they own, and takes down a whole font
 * through its handle. The block sizes come from the kind, the glyph counts and the bytes per
 * glyph, so these must be set before Font_Alloc_Glyphs is called. A zero handle or null pointer in
 * the record means that nothing is owned there; each release clears its field, which lets the same
 * cleanup serve half-built fonts and repeated calls.
 */
#include "engine/text/font.h"

#include <cstring>
#include <initializer_list>

#include "engine/base/lib_error.h"
#include "engine/memory/game_alloc.h"
#include "engine/text/font_shared.h"

Font* Font_Record(MemHandle handle) {
    // Zero and negative handles stand for no font and are turned away before the heap is asked.
    if (handle <= 0) return nullptr;
    return static_cast<Font*>(Handle2Ptr(handle));
}

Font* Font_Init(Font* font, i32 x0, i32 y0, i32 x1, i32 y1) {
    // The kind is the one field that survives the reset, so it has to be set beforehand. Handles
    // and pointers are zeroed without being freed, so the record must not own anything yet.
    u8 kind = font->kind;
    std::memset(font, 0, sizeof(Font));
    font->kind = kind;
    font->windowX0 = font->clipX0 = static_cast<i16>(x0);
    font->windowY0 = font->clipY0 = static_cast<i16>(y0);
    font->windowX1 = font->clipX1 = static_cast<i16>(x1);
    font->windowY1 = font->clipY1 = static_cast<i16>(y1);
    font->textColor = -1;
    font->shadowColor = 8;
    font->backColor = 0;
    font->caretColor = 7;
    font->caretX = CARET_NOT_DRAWN;
    font->caretY = CARET_NOT_DRAWN;
    font->autoWrap = 1;
    return font;
}

i32 Font_Free_Glyphs(Font* font) {
    if (font->singleBlock != 0) {
        auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(font->singleBlock));
        if (block != nullptr) {
            // The inner handles are stored in the block itself, so they must be freed before it.
            if (block->widths != 0) Free_Handle(block->widths);
            if (block->bitmaps != 0) Free_Handle(block->bitmaps);
        }
        Free_Handle(font->singleBlock);
        font->singleBlock = 0;
    }
    if (font->jamoBlock != 0) {
        auto* block = static_cast<JamoBlock*>(Handle2Ptr(font->jamoBlock));
        if (block != nullptr && block->bitmaps != 0) Free_Handle(block->bitmaps);
        Free_Handle(font->jamoBlock);
        font->jamoBlock = 0;
    }
    // GDI textures are left to Font_Free. For the other two kinds the textures go with the glyphs,
    // so they have to be created after Font_Alloc_Glyphs, which starts by calling this.
    if (font->kind == FONT_BITMAP || font->kind == FONT_PROPORTIONAL) Font_Release_Textures(font);
    return 1;
}

i32 Font_Alloc_Glyphs(MemHandle handle) {
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    Font_Free_Glyphs(font);
    bool ok = true;
    if (font->singleCount != 0) {
        if (font->kind == FONT_PROPORTIONAL) {
            // An existing table is kept together with its bitmaps. A new one must be zeroed,
            // because Font_Free frees each bitmap pointer that is not null.
            if (font->propTable == nullptr) {
                font->propTable =
                    static_cast<PropGlyph*>(Game_New(PROPORTIONAL_GLYPHS * sizeof(PropGlyph)));
                if (font->propTable != nullptr) {
                    std::memset(font->propTable, 0, PROPORTIONAL_GLYPHS * sizeof(PropGlyph));
                }
                ok = font->propTable != nullptr;
            }
        } else if (font->kind == FONT_BITMAP) {
            font->singleBlock = Alloc_Mem(sizeof(SingleByteBlock));
            auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(font->singleBlock));
            ok = block != nullptr;
            if (ok) {
                block->widths = Alloc_Mem(font->singleCount);
                block->bitmaps = Alloc_Mem(static_cast<u32>(font->singleCount) * font->glyphBytes);
                // Both handles are assigned before either is tested, so after a failure the
                // cleanup finds a real handle or zero in each field.
                ok = block->widths != 0 && block->bitmaps != 0;
            }
        }
    }
    if (ok && font->jamoCount != 0 && font->kind != FONT_GDI) {
        font->jamoBlock = Alloc_Mem(sizeof(JamoBlock));
        auto* block = static_cast<JamoBlock*>(Handle2Ptr(font->jamoBlock));
        ok = block != nullptr;
        if (ok) {
            block->bitmaps = Alloc_Mem(static_cast<u32>(font->jamoCount) * font->glyphBytes);
            u8* bitmaps = static_cast<u8*>(Handle2Ptr(block->bitmaps));
            ok = bitmaps != nullptr;
            if (ok) {
                std::memset(bitmaps, 0, static_cast<size_t>(font->jamoCount) * font->glyphBytes);
                JamoSections sections = Jamo_Sections(*font);
                // The sections lie in the order initials, vowels, finals. With 20 initials, 22
                // vowels and 32 bytes per glyph, the vowels start at byte 640 and the finals at
                // 1344. Both are plain pointers into the bitmaps block and die with it.
                block->vowels = bitmaps + static_cast<size_t>(sections.initials) * font->glyphBytes;
                block->finals =
                    block->vowels + static_cast<size_t>(sections.vowels) * font->glyphBytes;
            }
        }
    }
    if (!ok) {
        // Undoes the blocks made so far. A proportional table made above stays with the font until
        // Font_Free.
        Font_Free_Glyphs(font);
        LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    return 1;
}

i32 Font_Free(MemHandle* handle) {
    Font* font = handle != nullptr ? Font_Record(*handle) : nullptr;
    if (font == nullptr) return 1;
    if (font->kind == FONT_PROPORTIONAL) {
        // Gives back one use of the shared buffer, so it must be matched by one
        // Prop_Work_Buffer_Acquire for this font.
        Prop_Work_Buffer_Release();
        if (font->propTable != nullptr) {
            for (int i = 0; i < PROPORTIONAL_GLYPHS; ++i) {
                if (font->propTable[i].bitmap != nullptr) Free_Mem(font->propTable[i].bitmap);
            }
            Game_Delete(font->propTable);
            font->propTable = nullptr;
        }
    } else if (font->kind == FONT_GDI) {
        // The DC goes first, because GDI does not delete a font that is still selected into a DC.
        if (font->dc != nullptr) DeleteDC(font->dc);
        if (font->gdiFont != nullptr) DeleteObject(font->gdiFont);
        font->dc = nullptr;
        font->gdiFont = nullptr;
        Font_Release_Textures(font);
        font->textureSide = 0;
        Glyph_Cache_Free(font);
    }
    Font_Free_Glyphs(font);
    for (MemHandle* scratch : {&font->glyphScratch, &font->pixelScratch, &font->backScratch}) {
        if (*scratch != 0) Free_Handle(*scratch);
        *scratch = 0;
    }
    // The record goes last, since the steps above read from it. Zeroing the caller's handle makes
    // a second call return at the top.
    Free_Handle(*handle);
    *handle = 0;
    return 1;
}
