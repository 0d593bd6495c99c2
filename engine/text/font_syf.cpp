// .syf bitmap fonts: a 14-byte header, the single-byte glyphs, then the jamo
// glyphs from which Hangul syllables are composed.
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/files/file_layer.h"
#include "engine/text/font_shared.h"

namespace {

constexpr u32 SYF_HEADER_BYTES = 14;
constexpr u32 LARGEST_BOX = 32;

// The partly built font goes; the file is closed. Result 0.
i32 Fail_Load(FileHandle file, MemHandle* font, u16 error) {
    Close_File(file);
    Font_Free(font);
    if (error != 0) LibError = error;
    return 0;
}

i32 Read_Kind0_Glyphs(FileHandle file, Font* font) {
    if (font->singleCount == 0) return 1;
    auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(font->singleBlock));
    u8* widths = static_cast<u8*>(Handle2Ptr(block->widths));
    u8* bitmaps = static_cast<u8*>(Handle2Ptr(block->bitmaps));
    for (u32 i = 0; i < font->singleCount; ++i) {
        if (!Read_File(file, &widths[i], 1)) return 0;
        // A glyph is never wider than its cell: the cell is all it stores.
        if (widths[i] > font->cellWidth) widths[i] = font->cellWidth;
        if (!Read_File(file, bitmaps + static_cast<size_t>(i) * font->glyphBytes,
                       font->glyphBytes)) {
            return 0;
        }
    }
    return 1;
}

// Kind-3 records: {code high, code low, width, box height rows of width
// coverage bytes}. Record i's width is the advance of entry i; its bitmap
// goes to the entry of its character, or, with a high byte, replaces the
// bitmap of the record before it. Bitmaps that would land outside the
// 96-entry table, or glyphs wider than the 32-pixel work rows, refuse the
// file.
i32 Read_Kind3_Glyphs(FileHandle file, Font* font) {
    int previous = -1;
    for (u32 i = 0; i < font->singleCount; ++i) {
        u8 head[3];
        if (!Read_File(file, head, 3)) return 0;
        u8 width = head[2];
        if (width > LARGEST_BOX) return 0;
        int entry = head[0] == 0 ? static_cast<int>(head[1]) - font->firstChar : previous;
        if (entry < 0 || entry >= PROPORTIONAL_GLYPHS) return 0;
        u32 bytes = static_cast<u32>(font->boxHeight) * width;
        u8* bitmap = static_cast<u8*>(New_Mem(bytes == 0 ? 1 : bytes));
        if (bitmap == nullptr) return 0;
        if (bytes != 0 && !Read_File(file, bitmap, bytes)) {
            Free_Mem(bitmap);
            return 0;
        }
        for (u32 p = 0; p < bytes; ++p) {
            if (bitmap[p] > 31) bitmap[p] = 31;
        }
        font->propTable[i].width = width;
        PropGlyph& glyph = font->propTable[entry];
        if (glyph.bitmap != nullptr) Free_Mem(glyph.bitmap);
        glyph.bitmap = bitmap;
        glyph.bitmapWidth = width;
        previous = entry;
    }
    return 1;
}

}  // namespace

i32 Font_Load_SYF(const char* name, MemHandle* out) {
    MemHandle handle = Alloc_Mem(sizeof(Font));
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    font->kind = FONT_BITMAP;
    Font_Init_Screen(font);

    FileHandle file = Open_File(name, "syf");
    if (file == -1) {
        Free_Handle(handle);
        LibError = LIBERR_CREATE_FAILED;  // 10502: the font file could not be opened
        return 0;
    }
    u8 header[SYF_HEADER_BYTES];
    if (!Read_File(file, header, SYF_HEADER_BYTES)) {
        Close_File(file);
        Free_Handle(handle);
        LibError = LIBERR_SHORT_READ;
        return 0;
    }
    if (header[0] == FONT_PROPORTIONAL) {
        // The reference on the shared work buffer is taken now so that every
        // later failure drops it again through Font_Free.
        if (!Prop_Work_Buffer_Acquire()) return Fail_Load(file, &handle, LIBERR_FONT_MEMORY);
        font->kind = FONT_PROPORTIONAL;
        font->spacing = 1;
    }
    font->cellWidth = header[1];
    font->cellHeight = header[2];
    font->firstChar = header[3];
    font->singleCount = header[4];
    font->jamoSections[0] = static_cast<u8>(header[5] * 19 + 1);
    font->jamoSections[1] = static_cast<u8>(header[6] * 21 + 1);
    font->jamoSections[2] = static_cast<u8>(header[7] * 27 + 1);
    font->jamoCount =
        static_cast<u16>(font->jamoSections[0] + font->jamoSections[1] + font->jamoSections[2]);
    font->boxWidth = header[8];
    font->boxHeight = header[9];
    font->drawWidth = font->cellWidth;
    font->drawHeight = font->cellHeight;
    font->glyphBytes = static_cast<u16>(Syf_Row_Bytes(font->cellWidth) * font->cellHeight);
    font->largeGlyphs = font->boxWidth > 16 || font->boxHeight > 16;

    if (font->boxWidth > LARGEST_BOX || font->boxHeight > LARGEST_BOX)
        return Fail_Load(file, &handle, 0);
    // A cell must have pixels, and a kind-3 font has at most its 96 table entries.
    if (font->cellWidth == 0 || font->cellHeight == 0 ||
        (font->kind == FONT_PROPORTIONAL && font->singleCount > PROPORTIONAL_GLYPHS)) {
        return Fail_Load(file, &handle, LIBERR_SHORT_READ);
    }

    u32 w = font->cellWidth;
    u32 h = font->cellHeight;
    u32 upright = Syf_Row_Bytes(w) * h;
    u32 rotated = Syf_Row_Bytes(h) * w;
    if (!Font_Alloc_Scratch(font, upright > rotated ? upright : rotated) ||
        !Font_Alloc_Glyphs(handle)) {
        return Fail_Load(file, &handle, LIBERR_FONT_MEMORY);
    }

    bool read = font->kind == FONT_PROPORTIONAL ? Read_Kind3_Glyphs(file, font)
                                                : Read_Kind0_Glyphs(file, font);
    if (read && font->jamoCount != 0) {
        auto* jamo = static_cast<JamoBlock*>(Handle2Ptr(font->jamoBlock));
        read = Read_File(file, Handle2Ptr(jamo->bitmaps),
                         static_cast<u32>(font->jamoCount) * font->glyphBytes);
    }
    if (!read) return Fail_Load(file, &handle, LIBERR_FONT_MEMORY);

    if (!Font_Create_Bitmap_Textures(font)) return Fail_Load(file, &handle, 0);
    Close_File(file);
    *out = handle;
    return 1;
}
