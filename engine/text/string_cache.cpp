/*
 * Keeps strings as lists of glyph textures, so that text drawn again need not be rendered again.
 * Draw_Cached_String looks for a record, otherwise takes one in rotation and builds it, then draws
 * it and moves the font's cursor. Glyphs are rendered in white and coloured when drawn, so one
 * record serves any text colour. The records share one pool whose glyph and byte totals rise in
 * CachedString_Render and fall in CachedString_Release; older strings are emptied when a new one
 * would exceed either budget.
 */
#include "engine/text/string_cache.h"

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"

namespace {

// Records below `used` have been handed out and are searched. Once all have been, `next` is the
// one to reuse.
struct Pool {
    CachedString* records[STRING_CACHE_RECORDS];
    i32 used;
    i32 next;
    i32 initialised;
    // What the records' glyphs hold together: their count and pixel bytes.
    i32 glyphs;
    u32 bytes;
};

// Starts zeroed, thus not initialised; the first String_Cache_Take sets it up.
Pool Cache{};

// A zeroed record has no glyphs, so CachedString_Release can be called on it before it is ever
// built.
void Construct(CachedString* record) {
    std::memset(record, 0, sizeof(CachedString));
}

// Releases the record's glyphs; no draw finds it until it is built again.
void Empty_Record(CachedString* record) {
    CachedString_Release(record);
    record->text[0] = 0;
    record->length = 0;
    record->textPointer = nullptr;
    record->font = 0;
}

// Two bytes per pixel: a cell of 16 takes 512 bytes, one of 32 takes 2048.
u32 Glyph_Bytes(i32 cell) {
    return static_cast<u32>(cell * cell) * 2;
}

u32 Glyph_Byte_Budget() {
    return Mem_Get_Total_Bytes() / STRING_CACHE_HEAP_SHARE;
}

bool Glyphs_Fit(i32 glyphs, u32 bytes) {
    return Cache.glyphs + glyphs <= String_Cache_Glyph_Budget() &&
           Cache.bytes + bytes <= Glyph_Byte_Budget();
}

// Makes room for a string of `glyphs` characters in the record: the other
// records are emptied, those built longest ago first (records are built in
// rotation, so the oldest follow the record), until the string fits. False
// when it cannot fit even alone.
bool Make_Room_For_String(const CachedString* record, i32 glyphs) {
    // Relies on the record's cell being set already, which CachedString_Build does before it
    // renders.
    const u32 bytes = Glyph_Bytes(record->cell) * static_cast<u32>(glyphs);
    i32 at = 0;
    while (at < Cache.used && Cache.records[at] != record) ++at;
    // Visits each other record at most once and never the record itself: with 4 in use and the
    // record at 2, the order is 3, 0, 1. It stops as soon as the string fits.
    for (i32 k = 1; k < Cache.used && !Glyphs_Fit(glyphs, bytes); ++k) {
        CachedString* oldest = Cache.records[(at + k) % Cache.used];
        if (oldest->glyphCount == 0) continue;
        Empty_Record(oldest);
    }
    return Glyphs_Fit(glyphs, bytes);
}

// The side of the square texture that holds one glyph, which also sets what each glyph costs
// against the byte budget.
i32 Cell_Of(const Font* font) {
    if (font->kind == FONT_GDI) return font->textureSide;
    return font->largeGlyphs ? 32 : 16;
}

u32 Make_Color(i32 r, i32 g, i32 b) {
    if (Driver_Table.Drv_Make_Color != nullptr) return Driver_Table.Drv_Make_Color(r, g, b);
    // Without a driver function the colour is packed as 0xRRGGBB.
    return (static_cast<u32>(r) << 16) | (static_cast<u32>(g) << 8) | static_cast<u32>(b);
}

// One character into a cleared cell buffer; its texture format and x
// offset, and the x of the next character. A character that cannot be
// rendered keeps an empty cell one draw width wide.
i32 Render_Glyph(MemHandle handle, Font* font, const u8* p, i32 bytes, u16* pixels, i32 cell,
                 i32& x, i32& offset) {
    // Builds the memory form, first byte lowest: a single 0x41 becomes 0x41FF, the pair B0 A1
    // becomes 0xA1B0. The GDI code below has the opposite order, 0xB0A1.
    u32 memoryCode = bytes == 2 ? (p[0] | (static_cast<u32>(p[1]) << 8))
                                : (0xFFu | (static_cast<u32>(p[0]) << 8));
    offset = x;
    if (font->kind == FONT_GDI) {
        u32 code = bytes == 2 ? (static_cast<u32>(p[0]) << 8) | p[1] : p[0];
        i32 advance = 0, origin = 0;
        if (Render_GDI_Char_1555(font, code, pixels, 0, 0, cell, cell, &advance, &origin)) {
            // The origin shifts only this glyph; the next character's position depends on the
            // advance alone.
            offset = x + origin;
            x += advance;
        } else {
            x += font->drawWidth + font->spacing;
        }
        return PIXEL_ARGB1555;
    }
    i32 drawn = 0;
    // The format returned below must match the renderer chosen here, since the texture is created
    // from it.
    bool ok = bytes == 2 ? Render_Char_1555(handle, memoryCode, pixels, 0, 0, cell, cell, &drawn)
                         : Render_Char_4444(handle, memoryCode, pixels, 0, 0, cell, cell, &drawn);
    x += (ok ? drawn : font->drawWidth) + font->spacing;
    return bytes == 2 ? PIXEL_ARGB1555 : PIXEL_ARGB4444;
}

}  // namespace

// All or nothing: if one record cannot be allocated, those already made are freed and the pool is
// zeroed, so a later call can try again.
i32 String_Cache_Init() {
    for (i32 i = 0; i < STRING_CACHE_RECORDS; ++i) {
        Cache.records[i] = static_cast<CachedString*>(New_Mem(sizeof(CachedString)));
        if (Cache.records[i] == nullptr) {
            for (i32 j = 0; j < i; ++j) Free_Mem(Cache.records[j]);
            std::memset(&Cache, 0, sizeof(Cache));
            return 0;
        }
        Construct(Cache.records[i]);
    }
    Cache.used = 0;
    Cache.next = 0;
    Cache.glyphs = 0;
    Cache.bytes = 0;
    Cache.initialised = 1;
    return 1;
}

// A match needs the same address, font and contents. The contents are compared because a caller
// may have rewritten its buffer in place; equal text at another address gets a record of its own.
CachedString* String_Cache_Find(MemHandle font, const char* text) {
    for (i32 i = 0; i < Cache.used; ++i) {
        CachedString* record = Cache.records[i];
        if (record->textPointer == text && record->font == font &&
            std::strcmp(record->text, text) == 0) {
            return record;
        }
    }
    return nullptr;
}

// Hands out unused records first, then reuses them in the order they were given. A reused record
// still holds its old string and glyphs until CachedString_Build replaces them.
CachedString* String_Cache_Take() {
    if (!Cache.initialised && !String_Cache_Init()) return nullptr;
    if (Cache.used < STRING_CACHE_RECORDS) return Cache.records[Cache.used++];
    CachedString* record = Cache.records[Cache.next];
    Cache.next = (Cache.next + 1) % STRING_CACHE_RECORDS;
    return record;
}

i32 CachedString_Build(CachedString* record, MemHandle handle, const char* text) {
    size_t length = std::strlen(text);
    // Leaves room for the terminator. The string is refused before the record is touched.
    if (length >= CACHED_STRING_BYTES) return 0;
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    // Its glyphs go before its cell changes: they are counted by it.
    CachedString_Release(record);
    record->length = static_cast<i32>(length);
    record->textPointer = text;
    std::memcpy(record->text, text, length + 1);
    record->font = handle;
    record->cell = Cell_Of(font);
    return CachedString_Render(record, handle);
}

// Can be called repeatedly, as the count ends at 0. The bytes given back are worked out from the
// record's cell, so that must still be the one its glyphs were made with: 3 glyphs of cell 16
// return 1536.
void CachedString_Release(CachedString* record) {
    for (i32 i = 0; i < record->glyphCount; ++i) {
        Texture_Release(record->glyphs[i]);
        record->glyphs[i] = nullptr;
    }
    Cache.glyphs -= record->glyphCount;
    Cache.bytes -= Glyph_Bytes(record->cell) * static_cast<u32>(record->glyphCount);
    record->glyphCount = 0;
}

i32 CachedString_Render(CachedString* record, MemHandle handle) {
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    // The record's own old glyphs go first, so that they do not count against the room it needs.
    CachedString_Release(record);
    // Every byte of the text may be a character of its own.
    if (!Make_Room_For_String(record, record->length)) {
        Empty_Record(record);
        return 0;
    }
    i32 text = font->textColor, back = font->backColor;
    // Bitmap glyph renderers advance the cursor; the string's advance is
    // added once, when it is drawn.
    i16 cursorX = font->cursorX;
    // White lets CachedString_Draw set the colour. From here to the restoring lines at the end,
    // failures must break out of the loop and not return, or the font would keep these colours and
    // a moved cursor.
    font->textColor = static_cast<i32>(Make_Color(255, 255, 255));
    font->backColor = static_cast<i32>(Make_Color(0, 0, 0));
    i32 cell = record->cell;
    i32 x = 0;
    i32 result = 1;
    const auto* p = reinterpret_cast<const u8*>(record->text);
    while (*p != 0 && record->glyphCount < CACHED_STRING_BYTES) {
        i32 bytes = 1;
        if (Font_Is_Lead_Byte(p[0])) {
            // A lead byte with nothing after it ends the string; taking it as a pair would step
            // over the terminator.
            if (p[1] == 0) break;
            bytes = 2;
        }
        u32 size = static_cast<u32>(cell * cell * 2);
        auto* pixels = static_cast<u16*>(New_Mem(size));
        if (pixels == nullptr) {
            result = 0;
            break;
        }
        // The renderers write only covered pixels, so the rest must already be transparent.
        std::memset(pixels, 0, size);
        i32 offset = 0;
        i32 format = Render_Glyph(handle, font, p, bytes, pixels, cell, x, offset);
        Texture* texture = Texture_Create_Owned(pixels, cell, cell, format, 0);
        if (texture == nullptr) {
            // The buffer is freed here only when no texture was made; otherwise it stays in use as
            // the texture's pixels.
            Free_Mem(pixels);
            result = 0;
            break;
        }
        record->glyphs[record->glyphCount] = texture;
        record->xOffsets[record->glyphCount] = offset;
        ++record->glyphCount;
        // Counted glyph by glyph, so that after a build that stops early CachedString_Release
        // still takes off exactly what was added.
        ++Cache.glyphs;
        Cache.bytes += size;
        p += bytes;
    }
    font->textColor = text;
    font->backColor = back;
    font->cursorX = cursorX;
    return result;
}

// Splits an 0xRRGGBB colour into channels that tint the white glyphs: 0xFF8000 sets 255, 128, 0.
// The stored offsets are relative to the string's start, so a record can be drawn at any position.
i32 CachedString_Draw(CachedString* record, i32 x, i32 y, u32 color) {
    Driver_Table.Drv_Set_Color(static_cast<float>((color >> 16) & 0xFF),
                               static_cast<float>((color >> 8) & 0xFF),
                               static_cast<float>(color & 0xFF), 0);
    Driver_Table.Drv_Set_Render_State(RENDER_STATE_DEPTH_MODE, 0);
    Driver_Table.Drv_Set_Render_State(RENDER_STATE_TEXTURE_FILTER, 0);
    const bool scene = Begin_Own_Scene();
    for (i32 i = 0; i < record->glyphCount; ++i)
        Texture_Draw(record->glyphs[i], x + record->xOffsets[i], y);
    End_Own_Scene(scene);
    return 1;
}

i32 Draw_Cached_String(MemHandle handle, const char* text) {
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    i32 x = font->windowX0 + font->cursorX;
    i32 y = font->windowY0 + font->cursorY;
    CachedString* record = String_Cache_Find(handle, text);
    if (record == nullptr) {
        record = String_Cache_Take();
        // A failed build draws nothing and leaves the cursor where it was.
        if (record == nullptr || !CachedString_Build(record, handle, text)) return 0;
    }
    CachedString_Draw(record, x, y, static_cast<u32>(font->textColor));
    // Building put the cursor back, so the whole string's width is added once, whether the record
    // was found or new.
    font->cursorX = static_cast<i16>(font->cursorX + Get_Text_Width(handle, text));
    return 1;
}

void String_Cache_Free() {
    if (!Cache.initialised) return;
    // Goes through all records, not just those handed out, because String_Cache_Init allocated
    // every one. Glyphs are released before the record that lists them is freed.
    for (CachedString*& record : Cache.records) {
        CachedString_Release(record);
        Free_Mem(record);
        record = nullptr;
    }
    Cache.used = 0;
    Cache.next = 0;
    Cache.initialised = 0;
}

i32 String_Cache_Glyphs() {
    return Cache.glyphs;
}

// Follows the heap's handle count. The divisions round down, so a very small heap can give 0, and
// then no glyph fits.
i32 String_Cache_Glyph_Budget() {
    return static_cast<i32>(Mem_Get_Handle_Count() / STRING_CACHE_HEAP_SHARE /
                            STRING_CACHE_GLYPH_BLOCKS);
}
