// Characters of bitmap fonts at the font's cursor on its page.
#include "engine/text/glyph_render.h"

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/display/primitives.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_cell.h"
#include "engine/text/string_cache.h"
#include "engine/text/text.h"

namespace {

// Tells whether a caret is on the screen now, from its stored position, while Caret_Shown tells
// from a flag whether the font is to have one. Drawing code erases by the first and redraws by the
// second.
bool Caret_Drawn(const Font* font) {
    return font->caretX != CARET_NOT_DRAWN;
}

bool Caret_Shown(const Font* font) {
    return (font->flags & FONT_CARET_SHOWN) != 0;
}

// The wrap test after a character: a new line when the next cell would pass
// the window's right edge.
void Wrap_If_Needed(Font* font) {
    // With a left edge of 0, spacing 1, draw width 8 and a right edge of 79, cursor 70 adds up to
    // 79 and stays on the line; 71 wraps.
    if (font->autoWrap != 0 &&
        font->windowX0 + font->spacing + font->drawWidth + font->cursorX > font->windowX1) {
        Font_New_Line(font);
    }
}

// The final mask keeps the result within 0..31, the range of a Mix_Table index, whatever the
// driver's channel masks are.
i32 Glyph_Component(u32 pixel, i32 mask, u8 shift) {
    return static_cast<i32>(((pixel & static_cast<u32>(mask)) >> shift) & 31);
}

// The mix of a screen-pixel text colour over a screen pixel at a coverage
// level 1..31, as a screen pixel.
u16 Mix_Screen(u32 text, u32 under, u8 level) {
    i32 r = Mix_Table[Glyph_Component(text, Red_Mask, Red_Shift)]
                     [Glyph_Component(under, Red_Mask, Red_Shift)][level];
    i32 g = Mix_Table[Glyph_Component(text, Green_Mask, Green_Shift)]
                     [Glyph_Component(under, Green_Mask, Green_Shift)][level];
    i32 b = Mix_Table[Glyph_Component(text, Blue_Mask, Blue_Shift)]
                     [Glyph_Component(under, Blue_Mask, Blue_Shift)][level];
    // The table works in five bits per channel and the driver takes eight, hence the shift: 31
    // becomes 248.
    return static_cast<u16>(Driver_Table.Drv_Make_Color(r << 3, g << 3, b << 3));
}

// Puts a built 1-bit cell on the page at the cursor (software driver).
void Put_Cell(MemHandle handle, Font* font, u32 drawnWidth) {
    // The scratch blocks change roles on the way: glyphScratch holds the bits, pixelScratch first
    // the outlined bits and later the 16-bit pixels, backScratch the screen under the cell.
    u8* cell = static_cast<u8*>(Handle2Ptr(font->glyphScratch));
    u8* pixels = static_cast<u8*>(Handle2Ptr(font->pixelScratch));
    u8* back = static_cast<u8*>(Handle2Ptr(font->backScratch));
    u32 rows = font->drawHeight < font->cellHeight ? font->drawHeight : font->cellHeight;
    if ((font->flags & FONT_OUTLINE) != 0) {
        u32 bytes = Syf_Row_Bytes(drawnWidth) * rows;
        Glyph_Outline(pixels, cell, drawnWidth, rows);
        // The outlined bits go back into the cell because the expansion below reads the cell and
        // writes over pixelScratch.
        std::memcpy(cell, pixels, bytes);
    }
    bool transparent = (font->flags & FONT_TRANSPARENT) != 0;
    // Expanding with 1 and 0 gives a mask instead of colours. Fill_Masked later uses it to put the
    // text colour into the copy of the screen, which is then written back as a whole.
    if (transparent) {
        Expand_Mono_Bitmap(pixels, cell, 1, 0, static_cast<i32>(drawnWidth),
                           static_cast<i32>(rows));
    } else {
        Expand_Mono_Bitmap(pixels, cell, static_cast<u32>(font->textColor),
                           static_cast<u32>(font->backColor), static_cast<i32>(drawnWidth),
                           static_cast<i32>(rows));
    }
    // The caret goes first, so that the screen read under the cell is the
    // screen itself.
    if (Caret_Drawn(font)) Font_Erase_Caret(handle);
    i16 x = static_cast<i16>(font->windowX0 + font->cursorX);
    i16 y = static_cast<i16>(font->windowY0 + font->cursorY);
    Driver_Table.Drv_Get_Image(font->page, x, y, reinterpret_cast<u16*>(back),
                               static_cast<u16>(drawnWidth), static_cast<u16>(rows));
    const u8* out = pixels;
    if (transparent) {
        Fill_Masked(back, pixels, static_cast<i32>(drawnWidth * rows),
                    static_cast<u32>(font->textColor));
        out = back;
    }
    i32 s = font->spacing;
    // The cell must lie within the window shrunk by the spacing on every side. For a window from
    // 100 to 200, spacing 2 and a width of 8, cursor 90 gives exactly 200 and counts as inside; 91
    // goes through the clipped call.
    bool inside =
        font->cursorX >= s && font->cursorY >= s &&
        font->windowX0 + s + font->cursorX + static_cast<i32>(drawnWidth) <= font->windowX1 &&
        font->windowY0 + s + font->cursorY + static_cast<i32>(rows) <= font->windowY1;
    if (inside) {
        Driver_Table.Drv_Put_Image(font->page, x, y, reinterpret_cast<const u16*>(out),
                                   static_cast<u16>(drawnWidth), static_cast<u16>(rows));
    } else {
        Put_Image_Clipped(
            font->page, static_cast<i16>(font->windowX0 + s), static_cast<i16>(font->windowY0 + s),
            static_cast<i16>(font->windowX1 - s), static_cast<i16>(font->windowY1 - s), x, y,
            reinterpret_cast<const u16*>(out), static_cast<u16>(drawnWidth),
            static_cast<u16>(rows));
    }
}

// Puts a built 1-bit cell through the font's glyph texture (drivers that
// draw textures). The cell is cut to the texture.
void Texture_Cell(MemHandle handle, Font* font, u32 drawnWidth) {
    u8* cell = static_cast<u8*>(Handle2Ptr(font->glyphScratch));
    u32 rows = font->drawHeight < font->cellHeight ? font->drawHeight : font->cellHeight;
    // The outline is made at the cell's full size, before the cut to the texture, so the cut
    // cannot change its shape.
    if ((font->flags & FONT_OUTLINE) != 0) {
        u8* work = static_cast<u8*>(Handle2Ptr(font->pixelScratch));
        Glyph_Outline(work, cell, drawnWidth, rows);
        std::memcpy(cell, work, Syf_Row_Bytes(drawnWidth) * rows);
    }
    u32 side = font->largeGlyphs ? 32 : 16;
    // The low bit of currentTexture picks one of two buffers; Draw_Glyph_Texture picks its texture
    // by the same bit, so the two must stay in step. Without a buffer nothing is drawn, though the
    // caller still advances.
    u16* buffer = font->bitmapTextureBuffer[font->currentTexture & 1];
    if (buffer == nullptr) return;
    // A glyph rarely fills the square, and what the previous one left would show beside it. The
    // size is two bytes per pixel: 512 for side 16, 2048 for side 32.
    std::memset(buffer, 0, side * side * 2);
    u32 columns = drawnWidth < side ? drawnWidth : side;
    if (rows > side) rows = side;
    // Taken from the uncut width, since the cell's rows keep their length when fewer columns are
    // copied.
    u32 rowBytes = Syf_Row_Bytes(drawnWidth);
    i32 transparent = (font->flags & FONT_TRANSPARENT) != 0;
    u32 text = static_cast<u32>(font->textColor), back = static_cast<u32>(font->backColor);
    for (u32 r = 0; r < rows; ++r) {
        // The pixel layout goes by font kind: proportional fonts have 4444 buffers, as
        // Texture_Prop also writes, and the others 1555.
        if (font->kind == FONT_PROPORTIONAL) {
            Expand_Glyph_4444(buffer, 0, static_cast<i32>(r), static_cast<i32>(side),
                              cell + r * rowBytes, columns, 1, text, back, transparent);
        } else {
            Expand_Glyph_1555(buffer, 0, static_cast<i32>(r), static_cast<i32>(side),
                              cell + r * rowBytes, columns, 1, text, back, transparent);
        }
    }
    if (Caret_Drawn(font)) Font_Erase_Caret(handle);
    Draw_Glyph_Texture(font, font->windowX0 + font->cursorX, font->windowY0 + font->cursorY);
}

// A kind-3 glyph through the font's glyph texture: its coverage levels
// become the alpha of the text colour.
void Texture_Prop(Font* font, const PropGlyph& glyph) {
    u32 side = font->largeGlyphs ? 32 : 16;
    u16* buffer = font->bitmapTextureBuffer[font->currentTexture & 1];
    if (buffer == nullptr) return;
    // Pixels without coverage keep this zero, so the back colour plays no part here, whether or
    // not the font is transparent.
    std::memset(buffer, 0, side * side * 2);
    u32 drawn = Prop_Drawn_Width(glyph);
    u32 columns = drawn < side ? drawn : side;
    u32 rows = font->boxHeight < side ? font->boxHeight : side;
    for (u32 r = 0; glyph.bitmap != nullptr && r < rows; ++r) {
        for (u32 c = 0; c < columns; ++c) {
            // Rows are bitmapWidth apart, which need not equal the number of columns drawn.
            u8 level = glyph.bitmap[r * glyph.bitmapWidth + c];
            if (level != 0)
                buffer[r * side + c] =
                    To_ARGB4444(static_cast<u32>(font->textColor), static_cast<u8>(level * 8));
        }
    }
    Draw_Glyph_Texture(font, font->windowX0 + font->cursorX, font->windowY0 + font->cursorY);
}

}  // namespace

// Returns to the left inset and goes down by the draw height, the spacing and one more pixel: 16 +
// 2 + 1 = 19. The bottom edge is not tested here; outside the Hardware_3D path, Font_Render_Char
// refuses a bitmap font's character once the cursor is past it.
void Font_New_Line(Font* font) {
    font->cursorX = font->spacing;
    font->cursorY =
        static_cast<i16>(font->cursorY + static_cast<u8>(font->drawHeight + font->spacing + 1));
}

// Moves the cursor and returns the distance. Double-byte characters and fixed-width fonts step by
// the draw width; proportional fonts, and bitmap fonts flagged for it, use the single-byte glyph's
// own width. With spacing 1, a glyph 5 wide steps 6 where a draw width of 8 would step 9. The
// middle parameter is not used.
i32 Font_Advance(Font* font, i32, u32 displayCode) {
    i32 advance = font->drawWidth + font->spacing;
    if (Is_Single_Byte(displayCode)) {
        i32 entry = static_cast<i32>(displayCode & 0xFF) - font->firstChar;
        // Keeps the lookup in the width table within its entries: code 0xFF41 in a font starting
        // at 32 is entry 65 - 32 = 33.
        bool inFont = entry >= 0 && entry < font->singleCount;
        if (font->kind == FONT_PROPORTIONAL) {
            advance = Prop_Glyph(font, static_cast<u8>(displayCode)).width + font->spacing;
        } else if (font->kind == FONT_BITMAP && (font->flags & FONT_PROPORTIONAL_ADVANCE) != 0 &&
                   inFont) {
            auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(font->singleBlock));
            if (block != nullptr)
                advance = static_cast<const u8*>(Handle2Ptr(block->widths))[entry] + font->spacing;
        }
    }
    font->cursorX = static_cast<i16>(font->cursorX + advance);
    return advance;
}

// Draws by one of two routes: coverage mixed in a work buffer and put on the page, or the glyph
// texture when pages cannot be written. Either way the cursor moves only after drawing, because
// both routes take their position from it.
i32 Font_Render_Prop_Char(Font* font, u32 displayCode) {
    const PropGlyph& glyph = Prop_Glyph(font, static_cast<u8>(displayCode));
    u16* work = Prop_Work_Buffer();
    if (!Page_Output()) {
        if (!Texture_Output_Available()) return 0;
        Texture_Prop(font, glyph);
        Font_Advance(font, 0, displayCode);
        Wrap_If_Needed(font);
        return 1;
    }
    if (work == nullptr) return 0;
    u32 columns = Prop_Drawn_Width(glyph);
    u32 count = columns * font->boxHeight;
    // An empty glyph draws nothing but still advances. The test also keeps the divisions by
    // columns below from dividing by zero.
    if (count != 0) {
        i16 x = static_cast<i16>(font->windowX0 + font->cursorX);
        i16 y = static_cast<i16>(font->windowY0 + font->cursorY);
        bool transparent = (font->flags & FONT_TRANSPARENT) != 0;
        // The screen is read only when it will show through; otherwise the back colour stands
        // under every pixel.
        if (transparent)
            Driver_Table.Drv_Get_Image(font->page, x, y, work, static_cast<u16>(columns),
                                       font->boxHeight);
        u32 text = static_cast<u32>(font->textColor);
        for (u32 i = 0; i < count; ++i) {
            // The work buffer is packed to the drawn columns while the bitmap has its own row
            // length. With 6 columns and a bitmap width of 8, pixel 14 is row 2, column 2, so
            // level 2 * 8 + 2 = 18.
            u8 level = glyph.bitmap[i / columns * glyph.bitmapWidth + i % columns];
            u32 under = transparent ? work[i] : static_cast<u32>(font->backColor);
            // At level 0 the pixel below is kept bit for bit instead of being rounded through
            // five-bit channels.
            work[i] = level == 0 ? static_cast<u16>(under) : Mix_Screen(text, under, level);
        }
        Driver_Table.Drv_Put_Image(font->page, x, y, work, static_cast<u16>(columns),
                                   font->boxHeight);
    }
    Font_Advance(font, 0, displayCode);
    Wrap_If_Needed(font);
    return 1;
}

// Picks the route in a fixed order: the string cache under Hardware_3D, then GDI fonts, then
// bitmap fonts. The window test and the line feed below therefore apply to bitmap fonts alone.
i32 Font_Render_Char(MemHandle handle, u32 memoryCode) {
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    u32 display = Display_Code(memoryCode);
    if (Hardware_3D != 0) {
        // A one-character string for the cache, with room for two bytes and the terminator. The
        // array lives only during this call, but the cache keeps its own copy and compares the
        // contents, so a reused stack address cannot bring up another character.
        char text[3] = {};
        if (Is_Single_Byte(display)) {
            text[0] = static_cast<char>(display);
        } else {
            text[0] = static_cast<char>(display >> 8);
            text[1] = static_cast<char>(display);
        }
        return Draw_Cached_String(handle, text);
    }
    if (font->kind == FONT_GDI) {
        // GDI codes carry no 0xFF marker, so 0xFF41 must go on as 0x41, while a lead and trail
        // pair goes on unchanged.
        bool dbcs = Font_Is_Lead_Byte(static_cast<u8>(display >> 8));
        return Font_Render_GDI_Char(font, dbcs ? display : (display & 0xFF));
    }
    i32 s = font->spacing;
    // Refuses only a cell that lies wholly outside the inset window. One that is partly visible
    // passes and is clipped when it is put on the page.
    if (font->windowX0 + font->cursorX + s > font->windowX1 ||
        font->windowY0 + font->cursorY + s > font->windowY1 ||
        font->cursorX + font->drawWidth < s || font->cursorY + font->drawHeight < s) {
        LibError = LIBERR_TEXT_REFUSED;
        return 0;
    }
    // Tested before the double-byte check below, so a bare 0x000A also starts a new line.
    if ((display & 0xFF) == 0x0A) {
        bool caret = Caret_Shown(font);
        // The caret is erased before the cursor moves and drawn again afterwards, on the new line.
        if (caret) Font_Erase_Caret(handle);
        Font_New_Line(font);
        if (caret) Font_Draw_Caret(handle, font->drawWidth, font->drawHeight);
        return 1;
    }
    if (display < 0x8000) {
        LibError = LIBERR_NOT_DOUBLE_BYTE;
        return 0;
    }
    // The cell builder only adds bits, so it needs a cleared scratch.
    std::memset(Handle2Ptr(font->glyphScratch), 0, font->glyphScratchBytes);
    if (Is_Single_Byte(display) && font->kind == FONT_PROPORTIONAL)
        return Font_Render_Prop_Char(font, display);
    u32 drawnWidth = 0;
    if (!Build_Syf_Cell(font, display, &drawnWidth)) return 0;
    // Put_Cell calls both routines without testing them, so they must be known to exist here.
    if (Page_Output() && Expand_Mono_Bitmap != nullptr && Fill_Masked != nullptr) {
        // A character of zero width has nothing to put, but it still goes through the advance and
        // the wrap.
        if (drawnWidth != 0) Put_Cell(handle, font, drawnWidth);
    } else if (Texture_Output_Available()) {
        if (drawnWidth != 0) Texture_Cell(handle, font, drawnWidth);
    } else {
        // The 2D-only driver has neither page cells nor textures for text.
        return 0;
    }
    // The order matters: drawing read its position from the cursor, the wrap test needs the
    // advanced cursor, and the caret belongs where the next character will go.
    Font_Advance(font, 0, display);
    Wrap_If_Needed(font);
    if (Caret_Shown(font)) Font_Draw_Caret(handle, static_cast<i32>(drawnWidth), font->drawHeight);
    return 1;
}
