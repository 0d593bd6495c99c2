/*
 * Scrolls a list container from mouse events on a bar, from scroll codes, from the wheel and from
 * step buttons. ScrollBar_OnEvent does the work: it updates the drag state, measures the rows,
 * picks a target position, then moves the rows and the thumb together. The bar's tag is the drag
 * state, 0 when idle and otherwise the grab offset plus one, and the bar holds the sub-panel
 * capture while dragging. The wheel and button callbacks only send scroll commands on to another
 * control.
 */
#include "ui/scroll/scroll_bar.h"

#include <algorithm>

#include "engine/base/rect.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 PAGE_ROWS = 3;

bool Mouse_Kind(const InputEvent* e) {
    return e && e->kind >= IK_MOUSE_MOVE && e->kind <= IK_RIGHT_DOWN;
}

// The tag and the capture must be cleared together, since a tag left set would make later events
// count as dragging.
void End_Drag(Control* bar, Control* thumb) {
    bar->tag = 0;
    Set_Sub_Panel(nullptr);
    thumb->SetFrame(0);
}

// Moves the rows of the list so that its first row's top becomes target.
void Shift_List(Container* list, i32 shift) {
    if (shift == 0) return;
    const i32 step = list->scrollStep;
    // ScrollDown and ScrollUp move by the list's own step, so the step is replaced by the distance
    // wanted and put back afterwards.
    list->scrollStep = shift > 0 ? shift : -shift;
    if (shift > 0)
        list->ScrollDown();
    else
        list->ScrollUp();
    list->scrollStep = step;
}

}  // namespace

i32 ScrollBar_OnEvent(const InputEvent* event, Control* bar, i32 code) {
    if (!Mouse_Kind(event)) return 1;
    const u32 at = Pack_Point(event->x, event->y);
    const bool inside = bar->HitTest(at) != 0;
    Control* thumb = bar->FirstChild();
    if (thumb == nullptr) return 0;
    const bool onThumb = thumb->HitTest(at) != 0;
    Control* captured = Sub_Panel();
    if (_subPanel == nullptr || captured == bar) {
        if (event->kind == IK_LEFT_DOWN && inside && bar->tag == 0) {
            bar->tag = 1;
            Set_Sub_Panel(bar);
            // The offset is stored plus one so that grabbing the top pixel is not taken for idle.
            // With the thumb's top at 50 and a press at 54 the tag is 5; dragging to 64 puts the
            // top at 64 - 5 + 1 = 60.
            if (onThumb) bar->tag = static_cast<u8>(event->y - thumb->Top() + 1);
            if (thumb->Frames() > 1) thumb->SetFrame(1);
        } else if (event->kind == IK_LEFT_UP && bar->tag) {
            End_Drag(bar, thumb);
        } else if (event->kind == IK_MOUSE_MOVE && _subPanel == nullptr) {
            thumb->SetFrame(onThumb && thumb->Frames() > 1 ? 1 : 0);
        }
    }
    i32 command;
    const bool dragging = bar->tag != 0;
    if (dragging)
        command = 0;
    else if (code >= CODE_SCROLL_FORWARD && code <= CODE_SCROLL_START)
        command = code;
    else
        return 1;
    if (bar->parent == nullptr) return 0;
    // The bar's value is the id of the list, which must be found through the same parent.
    Control* found = bar->parent->FindChildById(static_cast<u16>(bar->value));
    if (found == nullptr || found->type != CT_CONTAINER) return 0;
    auto* list = static_cast<Container*>(found);
    const i32 thumbHeight = thumb->Bottom() - thumb->Top() + 1;
    const i32 trackTop = bar->Top(), trackBottom = bar->Bottom() - thumbHeight;
    if (bar->Bottom() - bar->Top() + 1 <= thumbHeight) return 1;
    Control* first = list->FirstChild();
    if (first == nullptr) return 1;
    Control* last = first;
    // The children need not be in vertical order, so the topmost and lowest rows are searched for.
    for (Control* c = first; c; c = c->next) {
        if (c->Top() < first->Top()) first = c;
        if (c->Bottom() > last->Bottom()) last = c;
    }
    const i32 cur = first->Top();
    // Positions are row coordinates that should arrive at the list's top edge: cur shows the first
    // row and end the last. With a list from 100 to 199 and rows from 100 to 297, cur is 100 and
    // end is 198.
    const i32 end = list->Top() + (last->Bottom() - list->Bottom());
    // Here all rows fit and there is nothing to scroll. It also keeps range above 0 for the
    // division below.
    if (cur >= end) return 1;
    const i32 range = end - cur;
    // The pitch is the first row's height plus a gap of 2, so the rows are taken to be equally
    // high.
    const i32 pitch = first->Bottom() - first->Top() + 1 + 2;
    const i32 thumbRange = trackBottom - trackTop;
    i32 steps = 1;
    if (event->kind == IK_LEFT_DOWN && inside && !onThumb && command != CODE_SCROLL_FORWARD &&
        command != CODE_SCROLL_BACK) {
        // A press on the track beside the thumb ends the drag begun above and becomes a jump of
        // PAGE_ROWS rows towards the pointer.
        End_Drag(bar, thumb);
        command = event->y < thumb->Top() ? CODE_SCROLL_BACK : CODE_SCROLL_FORWARD;
        steps = PAGE_ROWS;
    }
    i32 target, thumbTop;
    switch (command) {
        case CODE_SCROLL_FORWARD:
        case CODE_SCROLL_BACK: {
            const i32 dir = command == CODE_SCROLL_FORWARD ? 1 : -1;
            target = std::clamp(list->Top() + dir * steps * pitch, cur, end);
            thumbTop = trackTop + (target - cur) * thumbRange / range;
            break;
        }
        case CODE_SCROLL_END:
            target = end;
            thumbTop = trackBottom;
            break;
        case CODE_SCROLL_START:
            target = cur;
            thumbTop = trackTop;
            break;
        default:
            // While dragging, the thumb follows the pointer within the track, and the list
            // position is derived from it in proportion.
            thumbTop = std::clamp(event->y - bar->tag + 1, trackTop, trackBottom);
            target = cur + (thumbTop - trackTop) * range / thumbRange;
    }
    // Rounds up to a whole row, so a distance of 45 with a pitch of 20 becomes 60. The target may
    // pass end by less than one row.
    target = cur + (target - cur + pitch - 1) / pitch * pitch;
    Shift_List(list, list->Top() - target);
    // The background is restored while the thumb is still at its old place, before it is moved.
    thumb->picture->RestoreBackground();
    thumb->OffsetBy(Pack_Point(0, thumbTop - thumb->Top()));
    bar->Invalidate();
    list->Invalidate();
    return 1;
}

i32 List_OnWheel(const InputEvent* event, Control* list, i32) {
    if (event == nullptr || event->kind != IK_WHEEL) return 1;
    if (!list->HitTest(Pack_Point(event->x, event->y))) return 1;
    // Unlike the bar, the list keeps a pointer in its value rather than an id. The callback test
    // then confirms that the control is a scroll bar.
    auto* bar = reinterpret_cast<Control*>(list->value);
    if (bar == nullptr || bar->callback != ScrollBar_OnEvent) return 0;
    const i16 delta = static_cast<i16>(event->param);
    if (delta == 0) return 1;
    InputEvent e;
    e.kind = IK_WHEEL;
    e.x = static_cast<i16>(bar->Left());
    e.y = static_cast<i16>(bar->Top());
    // Only the sign of the wheel delta counts: 120 and 240 both send a single step back.
    bar->HandleEvent(&e, delta >= 1 ? CODE_SCROLL_BACK : CODE_SCROLL_FORWARD);
    bar->Invalidate();
    list->Invalidate();
    return 1;
}

namespace {

// The button's value is the id of a container under the same parent. A missing or unsuitable
// target is ignored, and the result is 1 either way.
i32 Step_Target(Control* button, i32 command) {
    if (button->parent == nullptr) return 1;
    Control* target = button->parent->FindChildById(static_cast<u16>(button->value));
    if (target == nullptr || target->type != CT_CONTAINER) return 1;
    InputEvent e;
    e.kind = IK_WHEEL;
    e.x = static_cast<i16>(target->Left());
    e.y = static_cast<i16>(target->Top());
    target->HandleEvent(&e, command);
    return 1;
}

}  // namespace

i32 ScrollUp_Callback(const InputEvent*, Control* button, i32 code) {
    return code == CODE_ACTIVATED ? Step_Target(button, CODE_SCROLL_BACK) : 1;
}

i32 ScrollDown_Callback(const InputEvent*, Control* button, i32 code) {
    return code == CODE_ACTIVATED ? Step_Target(button, CODE_SCROLL_FORWARD) : 1;
}
