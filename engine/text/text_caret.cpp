// The text caret: an underline, bar or block at the cursor, drawn over the
// saved screen so that it can be erased again.
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/base/mem_bytes.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/display/primitives.h"
#include "engine/text/font_shared.h"
#include "engine/text/text.h"

namespace {

bool Page_Entries() {
    // The caret needs both calls: Font_Draw_Caret reads the page into the back scratch and
    // Font_Erase_Caret puts that copy back. With either one unbound nothing is drawn.
    return Driver_Table.Drv_Get_Image != nullptr && Driver_Table.Drv_Put_Image != nullptr;
}

i32 Screen_Pixel_Bytes() {
    i32 bytes = Get_Bytes_Per_Pixel(Screen_Format);
    // Every format that is not one byte per pixel is handled as 16-bit, the only other layout the
    // scratch cells are written in.
    return bytes == 1 ? 1 : 2;
}

void Put_In_Window(Font* font, const void* pixels, i32 x, i32 y, i32 width, i32 height) {
    // The clip edges are the window drawn in by the spacing on all four sides, while x and y still
    // count from the window's own corner. With a window from 10 to 110 and a spacing of 2, the
    // clip runs from 12 to 108 and x = 2 lands on pixel 12.
    i32 s = font->spacing;
    Put_Image_Clipped(font->page, static_cast<i16>(font->windowX0 + s),
                      static_cast<i16>(font->windowY0 + s), static_cast<i16>(font->windowX1 - s),
                      static_cast<i16>(font->windowY1 - s), static_cast<i16>(font->windowX0 + x),
                      static_cast<i16>(font->windowY0 + y), static_cast<const u16*>(pixels),
                      static_cast<u16>(width), static_cast<u16>(height));
}

}  // namespace

i32 Font_Caret_On(MemHandle handle) {
    Font* font = Resolve_Font(handle);
    // Returns 1 only when the caret goes from off to on; a bad handle or a caret already on gives
    // 0.
    if (font == nullptr || (font->flags & FONT_CARET_SHOWN) != 0) return 0;
    font->flags |= FONT_CARET_SHOWN;
    Font_Draw_Caret(handle, font->drawWidth, font->drawHeight);
    return 1;
}

i32 Font_Caret_Off(MemHandle handle) {
    Font* font = Resolve_Font(handle);
    // The 1 or 0 returned tells a caller such as Draw_Text_Plain whether it has a caret to put
    // back afterwards.
    if (font == nullptr || (font->flags & FONT_CARET_SHOWN) == 0) return 0;
    Font_Erase_Caret(handle);
    font->flags &= static_cast<u8>(~FONT_CARET_SHOWN);
    return 1;
}

// Draws at the cursor without testing FONT_CARET_SHOWN, so callers test or set the flag
// themselves. A caret still on the page must be erased first, since this call overwrites the
// single saved background.
void Font_Draw_Caret(MemHandle handle, i32 width, i32 height) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr || !Page_Entries()) return;
    // The scratch cells hold one font cell.
    if (width > font->cellWidth) width = font->cellWidth;
    if (height > font->cellHeight) height = font->cellHeight;
    if (width <= 0 || height <= 0) return;
    i32 bpp = Screen_Pixel_Bytes();
    u8* shape = static_cast<u8*>(Handle2Ptr(font->pixelScratch));
    u8* back = static_cast<u8*>(Handle2Ptr(font->backScratch));
    std::memset(shape, 0, static_cast<size_t>(width) * height * bpp);
    u8 mode = font->flags & FONT_CARET_SHAPE;
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            // 0xC0 fills the whole cell, 0x80 the two left columns, and any other shape the two
            // bottom rows: at a height of 16, rows 14 and 15.
            bool on = mode == 0xC0 || (mode == 0x80 ? x < 2 : y >= height - 2);
            if (!on) continue;
            if (bpp == 1) {
                shape[y * width + x] = static_cast<u8>(font->caretColor);
            } else {
                reinterpret_cast<u16*>(shape)[y * width + x] = static_cast<u16>(font->caretColor);
            }
        }
    }
    // The page is read before the caret goes onto it, so the back scratch holds the picture
    // without the caret.
    Driver_Table.Drv_Get_Image(font->page, static_cast<i16>(font->windowX0 + font->cursorX),
                               static_cast<i16>(font->windowY0 + font->cursorY),
                               reinterpret_cast<u16*>(back), static_cast<u16>(width),
                               static_cast<u16>(height));
    Copy_Bytes_If_Zero(shape, back, static_cast<u32>(width * height * bpp));
    Put_In_Window(font, shape, font->cursorX, font->cursorY, width, height);
    // Place and size are kept apart from the cursor and draw size, so that the erase hits the same
    // pixels even if those have changed since.
    font->caretX = font->cursorX;
    font->caretY = font->cursorY;
    font->caretWidth = static_cast<u8>(width);
    font->caretHeight = static_cast<u8>(height);
}

void Font_Erase_Caret(MemHandle handle) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr || font->caretX == CARET_NOT_DRAWN) return;
    if (Page_Entries()) {
        Put_In_Window(font, Handle2Ptr(font->backScratch), font->caretX, font->caretY,
                      font->caretWidth, font->caretHeight);
    }
    // The mark is set even when the page calls are missing, and it makes a second erase do
    // nothing.
    font->caretX = CARET_NOT_DRAWN;
}
