/*
 * Builds controls from descriptors and supplies the geometry, frame, event and drawing behaviour
 * that the control classes inherit. CreateControl allocates the class for the type byte, and Init
 * then makes the picture and takes position, callback and value from the descriptor. Events go
 * through HandleEvent to the callback; drawing goes to the picture, after the parents have
 * repainted what lies under a transparent control. The control keeps its own copy of the picture's
 * rectangle, so moving and resizing change both. Construction and destruction enter and remove the
 * control in the live table behind ControlRef.
 */
#include "ui/controls/control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "ui/controls/control_ref.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"

namespace {

Control* Make_Control(u8 type) {
    switch (type) {
        case CT_CONTROL:
            return new (std::nothrow) Control;
        case CT_EDIT:
            return new (std::nothrow) EditControl;
        case CT_STATE_BUTTON:
            return new (std::nothrow) StateButton;
        case CT_PUSH_BUTTON:
            return new (std::nothrow) PushButton;
        case CT_RADIO_BUTTON:
            return new (std::nothrow) RadioButton;
        case CT_CHECK_BUTTON:
            return new (std::nothrow) CheckButton;
        case CT_CONTAINER:
            return new (std::nothrow) Container;
        case CT_DUAL_PUSH_BUTTON:
            return new (std::nothrow) DualPushButton;
        default:
            return nullptr;
    }
}

}  // namespace

// The type byte picks the class and the object's own Init sets its type field, so comparing the
// two catches a class that did not identify itself. A control that fails is deleted before the
// report.
Control* ControlDesc::CreateControl(i32 tag) const {
    if (type > CT_DUAL_PUSH_BUTTON) Report_System_Error(7903, "%d, %d %d.\n", tag, type, id);
    Control* c = Make_Control(type);
    if (c == nullptr) Report_System_Error(7904, "%d.\n", tag);
    if (!c->Init(tag, this)) {
        delete c;
        Report_System_Error(7905, "%d.\n", tag);
    }
    if (c->type != type) {
        delete c;
        Report_System_Error(7906, "%d.\n", tag);
    }
    return c;
}

// The key is compared with the picture's two key and mask pairs. Mask 0 accepts the key with any
// modifiers; another mask needs at least one shared bit, so mask 6 matches modifiers 2 but not 1.
// A first mask of 255 accepts every key event.
bool Hot_Key_Matches(const Picture* p, const InputEvent* e) {
    if (p == nullptr || e == nullptr || e->kind != IK_KEY) return false;
    auto matches = [&](i16 key, i16 mask) {
        return e->key == key && (mask == 0 || (mask & e->modifiers) != 0);
    };
    return matches(p->hotKey, p->hotMask) || matches(p->hotKey2, p->hotMask2) || p->hotMask == 255;
}

Control::Control() {
    Control_Register(this);
}

// The picture goes with the control, and global pointers that may still name it are cleared.
// Unregistering makes Alive false for references that remain.
Control::~Control() {
    delete picture;
    if (Help_Line_Control() == this) Help_Line_Unregister();
    Balloon_Forget(this);
    if (PanelManager.openDropDown == this) PanelManager.openDropDown = nullptr;
    Control_Unregister(this);
}

void Control::Step() {
    const InputEvent idle;
    HandleEvent(&idle, CODE_PASS);
}

i32 Control::Init(i32 tag, const ControlDesc* desc) {
    if (desc == nullptr) return 0;
    picture = desc->CreatePicture(tag);
    if (picture == nullptr) return 0;
    if (Label_Is_Text(desc->label) && desc->label && desc->picType != PT_TEXT &&
        desc->picType != PT_TYPING_TEXT) {
        // strncpy adds no terminator to a text of 256 characters or more, so the extra last byte
        // is set by hand.
        std::strncpy(label, desc->label, MAX_LABEL);
        label[MAX_LABEL] = 0;
        labelLength = static_cast<u16>(std::strlen(label));
    }
    if (reinterpret_cast<std::intptr_t>(desc->label) == LABEL_HELP_LINE) Help_Line_Register(this);
    if (desc->x == CENTRED)
        picture->x = static_cast<i32>(
            (static_cast<u32>(Screen_Width) - static_cast<u32>(picture->width)) / 2);
    if (desc->y == CENTRED)
        picture->y = static_cast<i32>(
            (static_cast<u32>(Screen_Height) - static_cast<u32>(picture->height)) / 2);
    // Edges are inclusive: a picture at x 10 with width 20 gives a right edge of 29. They are
    // taken after centring, which changes the picture's position.
    topLeft = Pack_Point(picture->x, picture->y);
    bottomRight = Pack_Point(picture->x + picture->width - 1, picture->y + picture->height - 1);
    callback = desc->callback;
    value = desc->value;
    // An id of 0 leaves the one the control already has.
    if (desc->id) id = desc->id;
    state = STATE_NORMAL;
    shown = 1;
    if (desc->type == CT_CONTROL) type = CT_CONTROL;
    return 1;
}

i32 Control::Left() const {
    return Point_X(topLeft);
}
i32 Control::Top() const {
    return Point_Y(topLeft);
}
i32 Control::Right() const {
    return Point_X(bottomRight);
}
i32 Control::Bottom() const {
    return Point_Y(bottomRight);
}

u8 Control::PictureType() const {
    return picture ? picture->type : PT_NONE;
}

i32 Control::Frames() const {
    return picture ? picture->frameCount : 0;
}

i32 Control::HitTest(u32 point) {
    return Rect_HasPoint(topLeft, bottomRight, point);
}

// A hot key replaces the incoming code with CODE_ACTIVATED, so the callback sees it as an
// activation. Without a callback the answer is 1; an inactive control answers 0 and its callback
// is not run.
i32 Control::HandleEvent(const InputEvent* event, i32 code) {
    if (state == STATE_INACTIVE) return 0;
    if (Hot_Key_Matches(picture, event)) code = CODE_ACTIVATED;
    return callback ? callback(event, this, code) : 1;
}

void Control::OffsetBy(u32 delta) {
    const i32 dx = Point_X(delta), dy = Point_Y(delta);
    topLeft = Pack_Point(Left() + dx, Top() + dy);
    bottomRight = Pack_Point(Right() + dx, Bottom() + dy);
    if (picture) picture->OffsetBy(delta);
}

// Turns the target into a delta and goes through the virtual OffsetBy, so a class that carries
// more than a picture, such as EditControl with its box, moves as a whole.
void Control::MoveTo(u32 point) {
    OffsetBy(Pack_Point(Point_X(point) - Left(), Point_Y(point) - Top()));
}

void Control::Resize(i32 dw, i32 dh) {
    bottomRight = Pack_Point(Right() + dw, Bottom() + dh);
    if (picture) {
        picture->width += dw;
        picture->height += dh;
    }
}

// A hidden control refuses the new frame and keeps the old one; setting the current frame again
// succeeds without a refresh.
i32 Control::SetFrame(i32 f) {
    if (!IsShown()) return 0;
    if (f == frame) return 1;
    frame = f;
    return Invalidate();
}

i32 Control::SetFrameClipped(i32 f, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) return 0;
    if (f == frame) return 1;
    frame = f;
    return InvalidateClipped(x0, y0, x1, y1);
}

i32 Control::Invalidate() {
    if (!IsShown()) return 0;
    return picture->Invalidate(frame);
}

i32 Control::InvalidateClipped(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) return 0;
    return picture->InvalidateClipped(frame, x0, y0, x1, y1);
}

// Stops at the end instead of wrapping: with 4 frames and a step of 1, frame 3 stays and the
// result is 0.
i32 Control::NextFrame() {
    if (!picture || frame + frameStep >= picture->frameCount) return 0;
    frame += frameStep;
    return Invalidate();
}

i32 Control::PrevFrame() {
    if (!picture || frame - frameStep < 0) return 0;
    frame -= frameStep;
    return Invalidate();
}

i32 Control::Refresh() {
    return IsShown() ? 1 : 0;
}

namespace {

bool Draws_Disabled_Form(u8 pictureType) {
    return pictureType == PT_IMAGE || pictureType == PT_IMAGE_B || pictureType == PT_SHAPE ||
           pictureType == PT_SHAPE_B;
}

}  // namespace

i32 Control::Draw() {
    if (!IsShown()) return 0;
    RepaintBehind();
    if (state == STATE_DISABLED && Draws_Disabled_Form(picture->type))
        return picture->DrawDisabled(frame);
    return picture->Draw(frame);
}

// A disabled image or shape draws its own disabled form, and a plain colour is drawn as usual.
// Other pictures are drawn normally and then half covered with grey, limited to where the clip
// meets the control so that its surroundings keep their look.
i32 Control::DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) return 0;
    RepaintBehind();
    if (state != STATE_DISABLED) {
        picture->DrawClipped(frame, x0, y0, x1, y1);
        return 1;
    }
    if (Draws_Disabled_Form(picture->type))
        return picture->DrawDisabledClipped(frame, x0, y0, x1, y1);
    if (picture->type == PT_COLOR) return picture->DrawClipped(frame, x0, y0, x1, y1);
    u32 a, b;
    if (!Rect_Intersect(topLeft, bottomRight, Pack_Point(x0, y0), Pack_Point(x1, y1), &a, &b))
        return 0;
    picture->DrawClipped(frame, x0, y0, x1, y1);
    UI_Fill_Half(Point_X(a), Point_Y(a), Point_X(b), Point_Y(b), UI_Color(120, 120, 120));
    return 1;
}

// The parent is painted first, so the recursion works from the root down to this control. A hidden
// control adds nothing itself, but its parents have been painted by then.
i32 Control::RepaintRect(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (parent) parent->RepaintRect(x0, y0, x1, y1);
    if (!IsShown()) return 0;
    const bool whole = Pack_Point(x0, y0) == topLeft && Pack_Point(x1, y1) == bottomRight;
    if (state == STATE_DISABLED)
        return whole ? picture->DrawDisabled(frame)
                     : picture->DrawDisabledClipped(frame, x0, y0, x1, y1);
    return whole ? picture->Draw(frame) : picture->DrawClipped(frame, x0, y0, x1, y1);
}

i32 Control::RepaintBehind() {
    if (transparent && parent) parent->RepaintRect(Left(), Top(), Right(), Bottom());
    return 1;
}

// The state is stored before the callback runs, so the callback reads the new one. A callback that
// sets the same state again returns at once instead of recursing.
void Control::SetState(u8 newState, i32 code) {
    if (state == newState) return;
    state = newState;
    if (callback) callback(nullptr, this, code);
}

void Control::SetNumberText(i32 n) {
    if (!picture) return;
    // The label holds two characters: larger counts show as "99" or "-9".
    if (n > 99) n = 99;
    if (n < -9) n = -9;
    std::snprintf(picture->numberLabel, sizeof picture->numberLabel, "%d", static_cast<int>(n));
}

Control* Control::GetRoot() {
    Control* c = this;
    while (c->parent) c = c->parent;
    return c;
}
