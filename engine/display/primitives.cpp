/*
 * Draws images, lines and rectangle outlines by reducing them to Driver_Table calls or to keyed
 * row copies into a locked page. Both clipped puts share Put_Clipped and differ in the function
 * that receives the visible part. Outlines are built from the line functions, which are fills one
 * pixel thick. A driver must therefore have its 2D entries bound before any of this draws.
 */
#include "engine/display/primitives.h"

#include <algorithm>

#include "engine/display/display_state.h"
#include "engine/display/page_routines.h"

namespace {
using PutFn = void (*)(i32 page, i16 x, i16 y, const u16* pixels, u16 width, u16 height);

// Reads the table at each call, so a newly bound driver takes effect at once.
void Driver_Put(i32 page, i16 x, i16 y, const u16* pixels, u16 width, u16 height) {
    Driver_Table.Drv_Put_Image(page, x, y, pixels, width, height);
}

i32 Put_Clipped(PutFn put, i32 page, i32 cx0, i32 cy0, i32 cx1, i32 cy1, i32 x, i32 y,
                const u16* pixels, i32 width, i32 height) {
    // A clip rectangle that leaves the screen is refused, not trimmed.
    if (cx0 < 0 || cy0 < 0 || cx1 >= Screen_Width || cy1 >= Screen_Height) return 0;
    if (x > cx1 || x + width - 1 < cx0 || y > cy1 || y + height - 1 < cy0) return 0;
    // Left and top are the first visible column and row, right and bottom one past the last. An
    // image 20 wide at x 90 with cx1 99 gets right 10, so columns 0 to 9 show.
    i32 left = x < cx0 ? cx0 - x : 0;
    i32 right = x + width - 1 > cx1 ? cx1 + 1 - x : width;
    i32 top = y < cy0 ? cy0 - y : 0;
    i32 bottom = y + height - 1 > cy1 ? cy1 + 1 - y : height;
    if (left == 0 && top == 0 && right == width && bottom == height) {
        put(page, static_cast<i16>(x), static_cast<i16>(y), pixels, static_cast<u16>(width),
            static_cast<u16>(height));
        return 1;
    }
    // The put functions take the width as the source row length. A cut image keeps its longer
    // rows, so it must go out one row at a time.
    for (i32 r = top; r < bottom; ++r)
        put(page, static_cast<i16>(x + left), static_cast<i16>(y + r),
            pixels + static_cast<size_t>(r) * width + left, static_cast<u16>(right - left), 1);
    return 1;
}
}  // namespace

i32 Put_Image_Clipped(i32 page, i16 cx0, i16 cy0, i16 cx1, i16 cy1, i16 x, i16 y, const u16* pixels,
                      u16 width, u16 height) {
    return Put_Clipped(Driver_Put, page, cx0, cy0, cx1, cy1, x, y, pixels, width, height);
}

// The clip rectangle already lies on the screen, so the cut inside Put_Image_Keyed removes nothing
// more here.
i32 Put_Image_Clipped_Soft(i32 page, i16 cx0, i16 cy0, i16 cx1, i16 cy1, i16 x, i16 y,
                           const u16* pixels, u16 width, u16 height) {
    return Put_Clipped(Put_Image_Keyed, page, cx0, cy0, cx1, cy1, x, y, pixels, width, height);
}

void Put_Image_Keyed(i32 page, i16 x, i16 y, const u16* pixels, u16 width, u16 height) {
    // Cut to the screen, keeping the image's own row length.
    i32 left = std::max(0, -static_cast<i32>(x));
    // A negative position skips that many source rows: y -3 starts at row 3.
    i32 top = std::max(0, -static_cast<i32>(y));
    i32 right = std::min<i32>(width, Screen_Width - x);
    i32 bottom = std::min<i32>(height, Screen_Height - y);
    // Leaves before the lock, so an image wholly off the screen needs no unlock.
    if (left >= right || top >= bottom) return;
    // The lock receives the address of Page_Pitch, by which the copy below finds its rows. If it
    // fails, nothing is drawn and no unlock follows.
    if (!Driver_Table.Drv_Lock_Page(page, &Page_Pitch)) return;
    for (i32 r = top; r < bottom; ++r)
        Page_Put_Transparent_16(page, static_cast<i16>(x + left), static_cast<i16>(y + r),
                                pixels + static_cast<size_t>(r) * width + left,
                                static_cast<u16>(right - left), 1);
    Driver_Table.Drv_Unlock_Page(page);
}

i32 Draw_HLine(i32 page, i16 x, i16 y, i16 length, u32 colour) {
    // Must come before the cast: a length of -1 would otherwise turn into 65535.
    if (length < 1) return 0;
    Driver_Table.Drv_Fill_Rect(page, x, y, colour, static_cast<u16>(length), 1);
    return 1;
}

i32 Draw_HLine_Half(i32 page, i16 x, i16 y, i16 length, u32 colour) {
    if (length < 1) return 0;
    Driver_Table.Drv_Fill_Rect_Half(page, x, y, colour, static_cast<u16>(length), 1);
    return 1;
}

i32 Draw_VLine(i32 page, i16 x, i16 y, i16 length, u32 colour) {
    if (length < 1) return 0;
    Driver_Table.Drv_Fill_Rect(page, x, y, colour, 1, static_cast<u16>(length));
    return 1;
}

// As with the other lines, a length below 1 draws nothing and returns 0.
i32 Draw_VLine_Half(i32 page, i16 x, i16 y, i16 length, u32 colour) {
    if (length < 1) return 0;
    Driver_Table.Drv_Fill_Rect_Half(page, x, y, colour, 1, static_cast<u16>(length));
    return 1;
}

namespace {
using LineFn = i32 (*)(i32 page, i16 x, i16 y, i16 length, u32 colour);

// The horizontal lines own the corners and the vertical ones fill the rows between. From (10, 10)
// to (14, 13), across is 5 and down is 2. With corners apart on both axes each pixel is filled
// once, which matters for the half-translucent version, where a second pass would blend again.
// Adjacent rows give down 0, and the vertical calls draw nothing.
i32 Outline(LineFn hline, LineFn vline, i32 page, i16 x0, i16 y0, i16 x1, i16 y1, u32 colour) {
    i16 across = static_cast<i16>(x1 - x0 + 1);
    i16 down = static_cast<i16>(y1 - y0 - 1);
    hline(page, x0, y0, across, colour);
    hline(page, x0, y1, across, colour);
    vline(page, x0, static_cast<i16>(y0 + 1), down, colour);
    vline(page, x1, static_cast<i16>(y0 + 1), down, colour);
    return 1;
}
}  // namespace

i32 Draw_Rect_Outline(i32 page, i16 x0, i16 y0, i16 x1, i16 y1, u32 colour) {
    return Outline(Draw_HLine, Draw_VLine, page, x0, y0, x1, y1, colour);
}

i32 Draw_Rect_Outline_Half(i32 page, i16 x0, i16 y0, i16 x1, i16 y1, u32 colour) {
    return Outline(Draw_HLine_Half, Draw_VLine_Half, page, x0, y0, x1, y1, colour);
}
