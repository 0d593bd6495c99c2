/*
 * Implements the base picture with its rectangle, and the colour block, gauge and frame kinds
 * built on it. Each derived Init runs Picture::Init first, then sets its own type, colours and
 * frameCount, which is the bound FrameOk checks before a frame number indexes a colour. Drawing
 * goes through the fills and outline primitives to UI_Draw_Page, while Invalidate only registers a
 * rectangle for the next refresh. Corners are inclusive throughout, so the right edge is x + width
 * - 1.
 */
#include "ui/pictures/picture.h"

#include <algorithm>

#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "ui/text/text_measure.h"
#include "ui/ui_hooks.h"

i32 UI_Draw_Page = 1;
MemHandle UI_Number_Font = 0;
i32 UI_Shape_Request = 0;

u32 UI_Color(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

void UI_Fill(i32 x0, i32 y0, i32 x1, i32 y1, u32 colour) {
    // An inverted rectangle must stop here, because the sizes below are cast to u16 and a width of
    // -1 would become 65535. An empty gauge bar relies on this, since it arrives with x1 equal to
    // x0 - 1.
    if (x1 < x0 || y1 < y0 || !Driver_Table.Drv_Fill_Rect) return;
    Driver_Table.Drv_Fill_Rect(UI_Draw_Page, static_cast<i16>(x0), static_cast<i16>(y0), colour,
                               static_cast<u16>(x1 - x0 + 1), static_cast<u16>(y1 - y0 + 1));
}

void UI_Fill_Half(i32 x0, i32 y0, i32 x1, i32 y1, u32 colour) {
    if (x1 < x0 || y1 < y0 || !Driver_Table.Drv_Fill_Rect_Half) return;
    Driver_Table.Drv_Fill_Rect_Half(UI_Draw_Page, static_cast<i16>(x0), static_cast<i16>(y0),
                                    colour, static_cast<u16>(x1 - x0 + 1),
                                    static_cast<u16>(y1 - y0 + 1));
}

// The four outputs are written even when the result is false, so callers must test the result
// before using them. A picture at x = 10 with width 20 covers 10 to 29; cut to 25 to 40 it leaves
// 25 to 29.
bool Picture::Clip(i32 x0, i32 y0, i32 x1, i32 y1, i32* cx0, i32* cy0, i32* cx1, i32* cy1) const {
    *cx0 = std::max(x, x0);
    *cy0 = std::max(y, y0);
    *cx1 = std::min(x + width - 1, x1);
    *cy1 = std::min(y + height - 1, y1);
    return *cx0 <= *cx1 && *cy0 <= *cy1;
}

void Picture::MoveTo(u32 point) {
    x = Point_X(point);
    y = Point_Y(point);
}

void Picture::OffsetBy(u32 delta) {
    x += Point_X(delta);
    y += Point_Y(delta);
}

i32 Picture::Init(i32, const ControlDesc* desc) {
    x = desc->x;
    y = desc->y;
    width = static_cast<u16>(desc->width);
    height = desc->height;
    // The descriptor packs two values into width: the low 16 bits are the width and the high 16
    // bits the split mode. 0x00020064 gives width 100 and mode 2, and a mode of 6 or more falls
    // back to 0.
    const i32 mode = static_cast<u16>(static_cast<u32>(desc->width) >> 16);
    splitMode = mode >= 6 ? 0 : mode;
    type = PT_NONE;
    return 1;
}

i32 Picture::Draw(i32) {
    return 1;
}

i32 Picture::DrawClipped(i32, i32, i32, i32, i32) {
    return 1;
}

i32 Picture::Invalidate(i32) {
    UI_AddRefreshRect(Pack_Point(x, y), Pack_Point(x + width - 1, y + height - 1));
    return 1;
}

// The clip rectangle is ignored and the whole picture is registered for refresh.
i32 Picture::InvalidateClipped(i32 frame, i32, i32, i32, i32) {
    return Invalidate(frame);
}

void Picture::Present() {
    // When drawing already goes to page 0 there is no second page to copy from.
    if (UI_Draw_Page == 0 || !Driver_Table.Drv_Copy_Rect) return;
    Driver_Table.Drv_Copy_Rect(0, UI_Draw_Page, static_cast<i16>(x), static_cast<i16>(y),
                               static_cast<i16>(x + width - 1), static_cast<i16>(y + height - 1));
}

void Picture::DrawNumberLabel() {
    Font* font = Font_Record(UI_Number_Font);
    if (font == nullptr) return;
    Set_Font_Flags(UI_Number_Font, FONT_TRANSPARENT);
    // Only the page is put back at the end; the flags, text colour, clip and cursor set here stay
    // on the font.
    const u16 page = font->page;
    Set_Font_Page(UI_Number_Font, static_cast<u16>(UI_Draw_Page));
    font->textColor = -1;
    const i32 tw = Font_StringWidth(UI_Number_Font, numberLabel);
    // The clip starts at the inset text position and is as wide as the text, limited by the
    // picture's width. With x = 100, width 40 and a text of 12 pixels it runs from 110 to 121.
    Set_Font_Clip(UI_Number_Font, x + 10, y + 5, x + 10 + std::min(tw - 1, width), y + height - 1);
    Set_Font_Cursor(UI_Number_Font, x + 10, y + 5);
    Draw_Text(UI_Number_Font, numberLabel);
    Set_Font_Page(UI_Number_Font, page);
}

i32 ColorPicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    // Returning 0 makes ControlDesc::CreatePicture delete the picture. A non-null array must hold
    // COLOR_COUNT entries, as all of them are copied.
    if (desc->colours == nullptr) return 0;
    std::copy(desc->colours, desc->colours + COLOR_COUNT, colours);
    type = PT_COLOR;
    // Frames 0 to 5 select a colour. Entry 6 is out of reach of a frame number, and the gauge and
    // the translucent frame use it as their background.
    frameCount = 6;
    param = desc->param;
    return 1;
}

i32 ColorPicture::Draw(i32 frame) {
    if (!FrameOk(frame)) return 0;
    UI_Fill(x, y, x + width - 1, y + height - 1, colours[frame]);
    return 1;
}

i32 ColorPicture::DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!FrameOk(frame)) return 0;
    i32 cx0, cy0, cx1, cy1;
    // Having nothing visible to draw counts as success, unlike a bad frame number.
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 1;
    if (param > 0)
        UI_Fill_Half(cx0, cy0, cx1, cy1, colours[frame]);
    else
        UI_Fill(cx0, cy0, cx1, cy1, colours[frame]);
    return 1;
}

i32 GaugePicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    if (desc->param < 0 || desc->colours == nullptr) return 0;
    type = PT_GAUGE;
    std::copy(desc->colours, desc->colours + COLOR_COUNT, colours);
    param = desc->param;
    maximum = desc->param;
    // For a gauge the frame number is the value shown, so a param of 100 needs 101 frames, 0 to
    // 100.
    frameCount = desc->param + 1;
    minimum = 0;
    value = 0;
    return 1;
}

i32 GaugePicture::Draw(i32 frame) {
    if (!FrameOk(frame)) return 0;
    const i32 v = std::clamp(frame, minimum, maximum);
    // A param of 0 passes Init but leaves a range of 0, which would be the divisor below.
    if (maximum <= minimum) return 0;
    // The range is 64-bit so that the product of width and value cannot overflow. Width 50, value
    // 33 and range 100 give (3300 + 100) / 200 = 17 pixels.
    const i64 range = static_cast<i64>(maximum) - minimum;
    // Rounded to the nearest pixel, as width x value / range + 0.5.
    const i64 f = (2 * static_cast<i64>(width) * v + range) / (2 * range);
    filled = static_cast<i32>(std::clamp<i64>(f, 0, width));
    // The background covers the full width first, and the bar is then painted over its left part.
    UI_Fill(x, y, x + width - 1, y + height - 1, colours[6]);
    UI_Fill(x, y, x + filled - 1, y + height - 1, colours[0]);
    value = v;
    return 1;
}

i32 FramePicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    if (desc->colours == nullptr) return 0;
    type = PT_FRAME;
    std::copy(desc->colours, desc->colours + COLOR_COUNT, colours);
    param = desc->param;
    frameCount = 6;
    return 1;
}

namespace {

// The default param of -1 lies outside this range and so gives an opaque outline with no fill.
bool Translucent_Frame(i32 param) {
    return param >= 0 && param <= 3;
}

void Frame_HLine(i32 x0, i32 x1, i32 y, u32 colour, bool half) {
    if (half)
        UI_Fill_Half(x0, y, x1, y, colour);
    else
        UI_Fill(x0, y, x1, y, colour);
}

void Frame_VLine(i32 x, i32 y0, i32 y1, u32 colour, bool half) {
    if (half)
        UI_Fill_Half(x, y0, x, y1, colour);
    else
        UI_Fill(x, y0, x, y1, colour);
}

}  // namespace

i32 FramePicture::Draw(i32 frame) {
    if (!FrameOk(frame)) return 0;
    const i16 x1 = static_cast<i16>(x + width - 1), y1 = static_cast<i16>(y + height - 1);
    if (Translucent_Frame(param)) {
        UI_Fill_Half(x, y, x1, y1, colours[6]);
        Draw_Rect_Outline_Half(UI_Draw_Page, static_cast<i16>(x), static_cast<i16>(y), x1, y1,
                               colours[frame]);
    } else {
        Draw_Rect_Outline(UI_Draw_Page, static_cast<i16>(x), static_cast<i16>(y), x1, y1,
                          colours[frame]);
    }
    return 1;
}

i32 FramePicture::DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!FrameOk(frame)) return 0;
    i32 cx0, cy0, cx1, cy1;
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 1;
    const bool half = Translucent_Frame(param);
    if (half) UI_Fill_Half(cx0, cy0, cx1, cy1, colours[6]);
    const u32 c = colours[frame];
    // An edge is drawn only where the clipped rectangle still touches the frame's own border;
    // otherwise a partial repaint would leave lines inside the frame. A frame covering 10 to 29,
    // cut to 15 to 40, gets its right edge at 29 but no left edge.
    if (cy0 == y) Frame_HLine(cx0, cx1, cy0, c, half);
    if (cy1 == y + height - 1) Frame_HLine(cx0, cx1, cy1, c, half);
    if (cx0 == x) Frame_VLine(cx0, cy0, cy1, c, half);
    if (cx1 == x + width - 1) Frame_VLine(cx1, cy0, cy1, c, half);
    return 1;
}
