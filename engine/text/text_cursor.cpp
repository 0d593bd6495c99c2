// The cursor, text window, clip rectangle, style flags and page of a font.
#include <utility>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/text/font_shared.h"
#include "engine/text/text.h"

namespace {

// Sorts the corners and keeps the rectangle on the screen (LibError 20003
// when it had to be cut).
void Screen_Rectangle(i32& x0, i32& y0, i32& x1, i32& y1) {
    // The corners are put in order first, so that the tests below need to look only at the low
    // edges of x0 and y0 and the high edges of x1 and y1.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // A rectangle already inside returns here and leaves LibError as it was. The corners are
    // inclusive: on a screen 640 wide, 639 passes and 700 is cut to 639.
    if (x0 >= 0 && y0 >= 0 && x1 < Screen_Width && y1 < Screen_Height) return;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 >= Screen_Width) x1 = Screen_Width - 1;
    if (y1 >= Screen_Height) y1 = Screen_Height - 1;
    LibError = LIBERR_WINDOW_CLAMPED;
}

}  // namespace

i32 Set_Font_Cursor(MemHandle handle, i32 x, i32 y) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // The old caret must go before the cursor moves and a new one is drawn, because the new one
    // saves its background over the old one's. Otherwise the old caret would stay on the page.
    if (font->caretX != CARET_NOT_DRAWN) Font_Erase_Caret(handle);
    font->cursorX = static_cast<i16>(x);
    font->cursorY = static_cast<i16>(y);
    if ((font->flags & FONT_CARET_SHOWN) != 0)
        Font_Draw_Caret(handle, font->drawWidth, font->drawHeight);
    return 1;
}

i32 Get_Font_Cursor(MemHandle handle, i32* x, i32* y) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // Either pointer may be null when only one coordinate is wanted. Both values count from the
    // window's corner, as the caret code uses them.
    if (x != nullptr) *x = font->cursorX;
    if (y != nullptr) *y = font->cursorY;
    return 1;
}

i32 Set_Font_Window(MemHandle handle, i32 x0, i32 y0, i32 x1, i32 y1) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // The caret's saved place is relative to the window, so it is erased while the old corners
    // still stand.
    if (font->caretX != CARET_NOT_DRAWN) Font_Erase_Caret(handle);
    Screen_Rectangle(x0, y0, x1, y1);
    font->windowX0 = static_cast<i16>(x0);
    font->windowY0 = static_cast<i16>(y0);
    font->windowX1 = static_cast<i16>(x1);
    font->windowY1 = static_cast<i16>(y1);
    // Homes the cursor just inside the spacing border, and redraws the caret there if it is
    // switched on.
    Set_Font_Cursor(handle, font->spacing, font->spacing);
    return 1;
}

i32 Set_Font_Clip(MemHandle handle, i32 x0, i32 y0, i32 x1, i32 y1) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // Only the clip rectangle changes here. The caret is clipped by the text window, so it needs
    // no erasing.
    Screen_Rectangle(x0, y0, x1, y1);
    font->clipX0 = static_cast<i16>(x0);
    font->clipY0 = static_cast<i16>(y0);
    font->clipX1 = static_cast<i16>(x1);
    font->clipY1 = static_cast<i16>(y1);
    return 1;
}

i32 Set_Font_Flags(MemHandle handle, u8 flags) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // Font_Caret_On does nothing once its flag is set, so it has to run before the flags are
    // merged, or the caret would be marked on but never drawn.
    if ((flags & FONT_CARET_SHOWN) != 0) Font_Caret_On(handle);
    font->flags = static_cast<u8>(font->flags | flags);
    return 1;
}

i32 Clear_Font_Flags(MemHandle handle, u8 mask) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // The mask names the bits to keep, not those to clear: flags 0xC5 with mask 0x3F leave 0x05.
    // If the caret bit is not kept, the caret is taken off first, while its flag still lets
    // Font_Caret_Off act.
    if ((mask & FONT_CARET_SHOWN) == 0) Font_Caret_Off(handle);
    font->flags = static_cast<u8>(font->flags & mask);
    return 1;
}

i32 Set_Font_Page(MemHandle handle, u16 page) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // The saved background belongs to the old page, so it is put back there before the page number
    // changes; a caret that is on is then drawn on the new page.
    if (font->caretX != CARET_NOT_DRAWN) Font_Erase_Caret(handle);
    font->page = page;
    if ((font->flags & FONT_CARET_SHOWN) != 0)
        Font_Draw_Caret(handle, font->drawWidth, font->drawHeight);
    return 1;
}
