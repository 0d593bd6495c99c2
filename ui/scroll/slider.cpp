/*
 * Handles horizontal sliders and the buttons that step a number in a text field. A slider event
 * becomes a new left edge for the thumb, which is clamped, converted to 0 to SLIDER_MAX for the
 * bound variable, and applied by Place_Thumb. Slider_UpdateThumb goes the other way, from variable
 * to thumb. During a drag the slider's tag holds the grab offset plus one and the slider holds the
 * capture.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/rect.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 SLIDER_PAGE = 30;
constexpr i32 SLIDER_STEP = 10;
constexpr i32 SLIDER_MAX = 255;
constexpr i32 STEPPER_STEP = 100;
constexpr i32 STEPPER_MAX = 100000;

void Place_Thumb(Control* slider, Control* thumb, i32 x) {
    thumb->picture->RestoreBackground();
    thumb->OffsetBy(Pack_Point(x - thumb->Left(), 0));
    slider->Invalidate();
}

// The text itself stores the number: it is parsed, changed, limited and written back. "950"
// stepped up becomes "1050", "50" stepped down becomes "0", and text that is not a number counts
// as 0.
i32 Step_Number(Control* button, i32 code, i32 delta) {
    if (code != CODE_ACTIVATED || button->parent == nullptr) return 1;
    Control* field = button->parent->FindChildById(static_cast<u16>(button->value));
    // The type test must come before the cast to TextPicture below.
    if (field == nullptr || field->PictureType() != PT_TEXT) return 1;
    auto* text = static_cast<TextPicture*>(field->picture);
    const long n = std::clamp(std::strtol(text->text, nullptr, 10) + delta, 0L,
                              static_cast<long>(STEPPER_MAX));
    std::snprintf(text->text, sizeof text->text, "%ld", n);
    field->Invalidate();
    return 1;
}

}  // namespace

i32 Slider_OnEvent(const InputEvent* event, Control* slider, i32 code) {
    if (event == nullptr || event->kind < IK_MOUSE_MOVE || event->kind > IK_RIGHT_DOWN) return 0;
    Control* thumb = slider->FirstChild();
    if (thumb == nullptr) return 0;
    const u32 at = Pack_Point(event->x, event->y);
    const bool inside = slider->HitTest(at) != 0;
    const bool onThumb = thumb->HitTest(at) != 0;
    const i32 thumbWidth = thumb->Right() - thumb->Left() + 1;
    const bool stepCode = code == CODE_SCROLL_FORWARD || code == CODE_SCROLL_BACK;
    const bool free = _subPanel == nullptr || Sub_Panel() == slider;
    bool paging = false;
    if (free && event->kind == IK_LEFT_DOWN && inside && slider->tag == 0) {
        Set_Sub_Panel(slider);
        if (onThumb) {
            // With the thumb's left at 40 and a press at 44 the tag is 5, so the thumb stays 4
            // pixels left of the pointer while dragged.
            slider->tag = static_cast<u8>(event->x - thumb->Left() + 1);
        } else {
            slider->tag = static_cast<u8>(thumbWidth / 2 + 1);
            paging = !stepCode;
        }
    } else if (free && event->kind == IK_LEFT_UP && slider->tag) {
        slider->tag = 0;
        Set_Sub_Panel(nullptr);
        // A release normally ends here, but one that comes with a scroll code goes on and makes
        // its step.
        if (!stepCode) return 0;
    }
    if (slider->tag == 0 && !stepCode) return 0;
    const i32 left = slider->Left(), right = slider->Right() - thumbWidth;
    // Without room to move there is no position to compute, and the division below would have a
    // divisor of 0.
    if (left >= right) return 0;
    i32 x;
    const i32 centred = event->x - thumbWidth / 2;
    if (paging) {
        // Paging gives up the drag at once, so one press makes one jump.
        slider->tag = 0;
        Set_Sub_Panel(nullptr);
        // The jump is at most SLIDER_PAGE pixels and stops once the thumb is centred on the
        // pointer. From 100, with a centred position of 110, it goes to 110 and not to 130.
        x = event->x < thumb->Left() ? std::max(thumb->Left() - SLIDER_PAGE, centred)
                                     : std::min(thumb->Left() + SLIDER_PAGE, centred);
    } else if (code == CODE_SCROLL_BACK) {
        x = std::max(thumb->Left() - SLIDER_STEP, centred);
    } else if (code == CODE_SCROLL_FORWARD) {
        x = std::min(thumb->Left() + SLIDER_STEP, centred);
    } else {
        x = event->x - slider->tag + 1;
    }
    // The clamp also keeps the stored value within 0 to SLIDER_MAX.
    x = std::clamp(x, left, right);
    // The slider's value is the address of the variable it controls, or 0 for none. With left 10,
    // right 110 and x = 60 it stores 50 * 255 / 100 = 127.
    if (auto* bound = reinterpret_cast<i32*>(slider->value))
        *bound = (x - left) * SLIDER_MAX / (right - left);
    Place_Thumb(slider, thumb, x);
    return 1;
}

i32 Slider_UpdateThumb(Control* slider) {
    Control* thumb = slider->FirstChild();
    auto* bound = reinterpret_cast<i32*>(slider->value);
    if (thumb == nullptr || bound == nullptr) return 0;
    const i32 thumbWidth = thumb->Right() - thumb->Left() + 1;
    const i32 left = slider->Left(), right = slider->Right() - thumbWidth;
    if (left >= right) return 1;
    // Both conversions round down, so the thumb can land a pixel short of where it was dragged:
    // 127 on a track from 10 to 110 gives 59, not 60. A variable out of range puts the thumb at an
    // end of the track.
    const i32 x = std::clamp(left + (right - left) * *bound / SLIDER_MAX, left, right);
    Place_Thumb(slider, thumb, x);
    return 1;
}

i32 Stepper_Up_Callback(const InputEvent*, Control* button, i32 code) {
    return Step_Number(button, code, STEPPER_STEP);
}

i32 Stepper_Down_Callback(const InputEvent*, Control* button, i32 code) {
    return Step_Number(button, code, -STEPPER_STEP);
}
