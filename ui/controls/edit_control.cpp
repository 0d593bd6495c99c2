/*
 * Lets a text control host an edit box and detects lines sent too quickly. With a box attached,
 * refreshing and drawing use the box, otherwise the picture, and a move shifts both. A hidden
 * field switches the caret off instead of drawing. The flood check is separate and works on the
 * send times it records itself.
 */
#include "engine/base/rect.h"
#include "engine/text/text.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/pictures/picture.h"
#include "ui/ui_hooks.h"

namespace {

constexpr u32 FLOOD_WINDOW_MS = 5000;
constexpr u32 FLOOD_GAP_MS = 500;

MemHandle Field_Font(const Picture* p) {
    return p && p->type == PT_TEXT ? static_cast<const TextPicture*>(p)->font : 0;
}

// The box draws on the library's drawing page, whatever page it keeps.
void Draw_Edit_Box(EditBox* box, i32 x0, i32 y0, i32 x1, i32 y1, bool clipped) {
    const u16 kept = box->page;
    box->page = static_cast<u16>(UI_Draw_Page);
    if (clipped)
        box->DrawClip(x0, y0, x1, y1);
    else
        box->Draw();
    box->page = kept;
}

}  // namespace

EditControl::~EditControl() {
    delete editBox;
    editBox = nullptr;
}

i32 EditControl::Init(i32 tag, const ControlDesc* desc) {
    if (!Control::Init(tag, desc)) return 0;
    // Field_Font takes the font from a text picture, so another picture type fails the setup and
    // CreateControl deletes the control.
    if (picture->type != PT_TEXT) return 0;
    type = CT_EDIT;
    return 1;
}

void EditControl::OffsetBy(u32 delta) {
    Control::OffsetBy(delta);
    if (editBox) editBox->MoveBy(Point_X(delta), Point_Y(delta));
}

i32 EditControl::Invalidate() {
    if (!IsShown()) {
        if (editBox) Font_Caret_Off(Field_Font(picture));
        return 0;
    }
    if (editBox) {
        UI_AddRefreshRect(topLeft, bottomRight);
        return 1;
    }
    return picture->Invalidate(frame);
}

i32 EditControl::InvalidateClipped(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) {
        if (editBox) Font_Caret_Off(Field_Font(picture));
        return 0;
    }
    if (editBox) {
        // With a box the clip is ignored and the whole field is refreshed.
        UI_AddRefreshRect(topLeft, bottomRight);
        return 1;
    }
    return picture->InvalidateClipped(frame, x0, y0, x1, y1);
}

i32 EditControl::Draw() {
    if (!IsShown()) {
        if (editBox) Font_Caret_Off(Field_Font(picture));
        return 0;
    }
    if (editBox) {
        Draw_Edit_Box(editBox, 0, 0, 0, 0, false);
        return 1;
    }
    return picture->Draw(frame);
}

i32 EditControl::DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) {
        if (editBox) Font_Caret_Off(Field_Font(picture));
        return 0;
    }
    if (editBox) {
        Draw_Edit_Box(editBox, x0, y0, x1, y1, true);
        return 1;
    }
    return picture->DrawClipped(frame, x0, y0, x1, y1);
}

// A line floods when it comes less than 500 ms after the previous one, or when six recorded lines
// fall within 5000 ms. Lines at 1000, 1900, 2800, 3700, 4600 and 5500 trip the second rule on the
// sixth, since 5500 is below 1000 + 5000.
i32 EditControl::CheckFlood(u32 now) {
    auto restart = [&] {
        floodStart = 0;
        floodCount = 1;
        for (u32& t : floodTimes) t = 0;
        floodTimes[0] = now;
    };
    if (floodCount == 0) {
        restart();
        return 0;
    }
    // In a full ring this slot holds the oldest entry, so it is overwritten and floodStart moves
    // on to the next oldest.
    floodTimes[(floodStart + floodCount) % FLOOD_LINES] = now;
    if (floodCount < FLOOD_LINES)
        ++floodCount;
    else
        floodStart = (floodStart + 1) % FLOOD_LINES;
    const u32 oldest = floodTimes[floodStart];
    const u32 previous = floodTimes[(floodStart + floodCount - 2) % FLOOD_LINES];
    const bool flooding = (floodCount == FLOOD_LINES && now < oldest + FLOOD_WINDOW_MS) ||
                          (floodCount >= 2 && now < previous + FLOOD_GAP_MS);
    if (!flooding) return 0;
    // The flooding line becomes the first entry of a new count.
    restart();
    return 1;
}
