/*
 * Turns mouse and key events into button states, pictures and callback codes. For mouse events a
 * handler tracks whether the pointer is over the button, stops early if the button is inactive or
 * disabled, then moves stateIndex, and UpdateFrame() looks up the frame for it in stateMap. The
 * callback is told last, after the new frame is set. Radio buttons also share their container's
 * handled flag, through which a newly chosen button makes the others let go.
 */
#include <algorithm>
#include <cstring>

#include "engine/base/rect.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"

namespace {

constexpr u32 DOUBLE_PRESS_MS = 500;
// Press sounds with a board open, and without one (the battle panel).
constexpr i32 SOUND_PRESS_BOARD = 102;
constexpr i32 SOUND_PRESS_BOARD_OTHER = 105;
constexpr i32 SOUND_PRESS_PANEL = 101;
constexpr i32 SOUND_PRESS_PANEL_OTHER = 104;

const u8 DEFAULT_MAPS[4][STATE_MAP_SIZE] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 0, 0, 0, 0, 0},
};

void Press_Sound(const Control* button) {
    const bool board = _mainPanel != nullptr;
    if (button->state == STATE_NORMAL)
        UI_PlaySound(board ? SOUND_PRESS_BOARD : SOUND_PRESS_PANEL);
    else
        UI_PlaySound(board ? SOUND_PRESS_BOARD_OTHER : SOUND_PRESS_PANEL_OTHER);
}

// The range test relies on the mouse kinds lying together in the enum. A null event gives false,
// so the handlers pass it to Control::HandleEvent.
bool Button_Kind(const InputEvent* e, bool withKeys) {
    return e && ((e->kind >= IK_MOUSE_MOVE && e->kind <= IK_RIGHT_DOWN) ||
                 (withKeys && e->kind == IK_KEY));
}

// Entering and leaving with a help line: the label shows there.
void Hover_Help(StateButton* b, bool inside) {
    // Acts only when the pointer crosses the edge, not on each move. The hover flag changes even
    // without a help line, because the radio button's double press depends on it.
    if (inside && !b->hover) {
        if (Help_Line_Control() && b->label[0]) ShowHelpText(b->label);
        b->hover = 1;
    } else if (!inside && b->hover) {
        if (Help_Line_Control() && b->label[0]) ClearHelpText();
        b->hover = 0;
    }
}

bool Inactive_Or_Disabled(const Control* c) {
    return c->state == STATE_INACTIVE || c->state == STATE_DISABLED;
}

i32 Notify(StateButton* b, const InputEvent* e, i32 code) {
    return b->callback ? b->callback(e, b, code) : 1;
}

}  // namespace

StateButton::~StateButton() = default;

i32 StateButton::Init(i32 tag, const ControlDesc* desc) {
    if (!Control::Init(tag, desc)) return 0;
    // A button without a picture is an invisible hit area (a scroll bar's
    // arrow zones): it has the one frame of nothing.
    const i32 frames = picture->type == PT_NONE ? 1 : picture->frameCount;
    if (frames <= 0) return 0;
    // Without its own map a button gets a default by frame count: with 2 frames, states 0 and 1
    // show frames 0 and 1 and the other states show frame 0. Four or more frames share the last
    // row.
    if (desc->stateMap)
        std::memcpy(stateMap, desc->stateMap, STATE_MAP_SIZE);
    else
        std::memcpy(stateMap, DEFAULT_MAPS[frames >= 4 ? 3 : frames - 1], STATE_MAP_SIZE);
    // The label field can carry a small number instead of a text pointer: 0 to 6 is taken as the
    // starting state, so a null label starts in state 0.
    const auto code = reinterpret_cast<std::intptr_t>(desc->label);
    if (code >= 0 && code <= 6) {
        stateIndex = static_cast<i8>(code);
        frame = stateMap[code];
    }
    type = CT_STATE_BUTTON;
    return 1;
}

void StateButton::UpdateFrame() {
    if (stateIndex >= 0 && stateIndex < STATE_MAP_SIZE) SetFrame(stateMap[stateIndex]);
}

i32 PushButton::Init(i32 tag, const ControlDesc* desc) {
    if (!StateButton::Init(tag, desc)) return 0;
    // Must follow StateButton::Init, which sets the type to CT_STATE_BUTTON; the other button
    // kinds do the same.
    type = CT_PUSH_BUTTON;
    return 1;
}

i32 DualPushButton::Init(i32 tag, const ControlDesc* desc) {
    if (!StateButton::Init(tag, desc)) return 0;
    type = CT_DUAL_PUSH_BUTTON;
    return 1;
}

i32 RadioButton::Init(i32 tag, const ControlDesc* desc) {
    if (!StateButton::Init(tag, desc)) return 0;
    type = CT_RADIO_BUTTON;
    return 1;
}

i32 CheckButton::Init(i32 tag, const ControlDesc* desc) {
    if (!StateButton::Init(tag, desc)) return 0;
    type = CT_CHECK_BUTTON;
    return 1;
}

i32 PushButton::HandleEvent(const InputEvent* event, i32 code) {
    if (!Button_Kind(event, true)) return Control::HandleEvent(event, code);
    if (event->kind == IK_KEY) {
        // A key that doesn't match is dropped here. A match activates at once, without waiting for
        // a release and without the press sound.
        if (!Hot_Key_Matches(picture, event)) return 1;
        stateIndex = 1;
        UpdateFrame();
        return callback ? callback(event, this, CODE_ACTIVATED) : 1;
    }
    i32 kind = event->kind;
    // A dual button treats the right mouse button as the left. Only the local kind changes, so the
    // callback still sees in the event which one was used.
    if (type == CT_DUAL_PUSH_BUTTON) {
        if (kind == IK_RIGHT_UP) kind = IK_LEFT_UP;
        if (kind == IK_RIGHT_DOWN) kind = IK_LEFT_DOWN;
    }
    const bool inside = HitTest(Pack_Point(event->x, event->y)) != 0;
    const bool helpLine = Help_Line_Control() != nullptr;
    if (inside && !hover) {
        if (helpLine) {
            Hover_Help(this, true);
        } else if (Ui_Hooks.balloonPresent && Ui_Hooks.balloonPresent()) {
            if (Balloon_Shown && Ui_Hooks.balloonHide) Ui_Hooks.balloonHide();
            // Remembers where the pointer was when the balloon opened, for the test on leaving.
            UI_MousePosition(&Hover_Mouse_X, &Hover_Mouse_Y);
            // The balloon takes the label's length with its terminator.
            const u16 withEnd = static_cast<u16>(std::min<i32>(labelLength + 1, MAX_LABEL));
            if (Ui_Hooks.balloonSetText)
                Ui_Hooks.balloonSetText(Left(), Top(), balloonParam, withEnd, label, balloonFlags,
                                        value);
            Balloon_Owner = this;
            Balloon_Shown = 1;
        }
        hover = 1;
        stateIndex = 3;
    } else if (!inside && hover) {
        if (helpLine) {
            Hover_Help(this, false);
        } else if (Balloon_Shown) {
            i32 mx, my;
            UI_MousePosition(&mx, &my);
            // The balloon is hidden only if the pointer has really moved since it opened; at the
            // same point it stays up and keeps its owner.
            if (mx != Hover_Mouse_X || my != Hover_Mouse_Y) {
                if (Ui_Hooks.balloonHide) Ui_Hooks.balloonHide();
                Balloon_Shown = 0;
                Balloon_Owner = nullptr;
            }
        }
        hover = 0;
        stateIndex = 0;
    }
    // Comes after the hover part, so an inactive or disabled button still shows its help, but its
    // callback is not called.
    if (Inactive_Or_Disabled(this)) {
        UpdateFrame();
        return 1;
    }
    i32 out = CODE_PASS;
    if (!inside) {
        // Leaving cancels a press: state 1 becomes 0, coming back gives 3, and a release in state
        // 3 activates nothing.
        stateIndex = 0;
    } else if (kind == IK_LEFT_DOWN) {
        Press_Sound(this);
        // With a single frame there is no pressed picture to show, so the button activates on the
        // press; the release below then skips it, or it would activate twice.
        if (Frames() <= 1) out = CODE_ACTIVATED;
        stateIndex = 1;
    } else if (kind == IK_LEFT_UP) {
        if (stateIndex == 1 && Frames() > 1) out = CODE_ACTIVATED;
        stateIndex = 3;
    }
    UpdateFrame();
    return Notify(this, event, out);
}

i32 RadioButton::HandleEvent(const InputEvent* event, i32 code) {
    if (!Button_Kind(event, true)) return Control::HandleEvent(event, code);
    const bool matched = Hot_Key_Matches(picture, event);
    // Key events are kept out of the hit test and, below, out of the hover change.
    const bool inside = event->kind != IK_KEY && HitTest(Pack_Point(event->x, event->y)) != 0;
    i32 out = CODE_PASS;
    if (event->kind == IK_LEFT_DOWN && inside) {
        const u32 now = timeGetTime();
        // The unsigned difference holds when the clock wraps: from 0xFFFFFF00 to 0x40 is 320 ms,
        // still a double press. hover is tested before this event updates it, so the pointer must
        // already have been over the button.
        if (hover && now - lastPress < DOUBLE_PRESS_MS) {
            Press_Sound(this);
            out = CODE_DOUBLE_PRESS;
        }
        lastPress = now;
    }
    if (event->kind != IK_KEY) Hover_Help(this, inside);
    if (Inactive_Or_Disabled(this)) {
        UpdateFrame();
        return 1;
    }
    Container* group = parent && parent->type == CT_CONTAINER ? parent : nullptr;
    if ((event->kind == IK_LEFT_DOWN && inside) || matched) {
        if (stateIndex == 0) {
            Press_Sound(this);
            if (group) {
                // Claims the event for the group. The container then hands it to the other radio
                // buttons, and one in state 1 drops to 0 with CODE_DESELECTED. A double press
                // keeps its own code.
                group->handled = 1;
                if (out != CODE_DOUBLE_PRESS) out = CODE_ACTIVATED;
            }
        } else if (group) {
            // A button that is already on claims the event too, so the container won't send it the
            // same press again, which would look like a double press.
            group->handled = 1;
        }
        stateIndex = 1;
    } else if (stateIndex == 1 && group && group->handled) {
        out = CODE_DESELECTED;
        stateIndex = 0;
    }
    UpdateFrame();
    return Notify(this, event, out);
}

// States 0 and 3 are at rest, 1 and 4 are their pressed forms. A click from 0 runs 0, 1, 3 and
// sends CODE_DESELECTED; a click from 3 runs 3, 4, 0 and sends CODE_ACTIVATED.
i32 CheckButton::HandleEvent(const InputEvent* event, i32 code) {
    if (!Button_Kind(event, false)) return Control::HandleEvent(event, code);
    const bool inside = HitTest(Pack_Point(event->x, event->y)) != 0;
    Hover_Help(this, inside);
    if (Inactive_Or_Disabled(this)) {
        UpdateFrame();
        return 1;
    }
    i32 out = CODE_PASS;
    if (!inside) {
        // Leaving while pressed goes back to the resting state the press began from, so the later
        // release changes nothing.
        if (stateIndex == 1) stateIndex = 0;
        if (stateIndex == 4) stateIndex = 3;
    } else if (event->kind == IK_LEFT_DOWN) {
        if (stateIndex == 0)
            stateIndex = 1;
        else if (stateIndex == 3)
            stateIndex = 4;
    } else if (event->kind == IK_LEFT_UP) {
        if (stateIndex == 4) {
            stateIndex = 0;
            out = CODE_ACTIVATED;
        } else if (stateIndex == 1) {
            stateIndex = 3;
            out = CODE_DESELECTED;
        }
    }
    UpdateFrame();
    // The callback's result is not used here, unlike in the other buttons.
    if (callback) callback(event, this, out);
    return 1;
}
