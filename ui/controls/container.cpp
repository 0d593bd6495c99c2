/*
 * Keeps a container's children in a singly linked list and passes creation, events, moves and
 * drawing down to them. Child positions are stored in the same coordinates as the container's, so
 * moving the container must move the children as well, while scrolling moves the children alone.
 * childCount and the list must agree, and several methods check one against the other. Callbacks
 * can destroy controls during an event, so event handling goes through ControlRef handles rather
 * than the bare list.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/shell/fatal_error.h"
#include "engine/base/rect.h"
#include "ui/controls/control.h"
#include "ui/controls/control_ref.h"
#include "ui/pictures/picture.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"

Container::~Container() {
    Control* c = firstChild;
    for (i32 i = 0; i < childCount; ++i) {
        if (c == nullptr) System_Error(7907);
        // Read before the child is deleted or unlinked, since both lose the way to the rest of the
        // list.
        Control* next = c->next;
        if (c->ownedByParent) {
            delete c;
        } else {
            // A borrowed child outlives its container: it is no longer in a list.
            c->parent = nullptr;
            c->next = nullptr;
        }
        c = next;
    }
}

i32 Container::Init(i32 tag, const ControlDesc* desc) {
    if (!Control::Init(tag, desc)) return 0;
    if (label[0]) SetDefaultHelpText(label);
    type = CT_CONTAINER;
    for (i32 i = 0; i < desc->childCount; ++i) {
        const ControlDesc& cd = desc->children[i];
        Control* c = cd.CreateControl(tag);
        // A refused child is not in the list, so no destructor would reach it and it must be
        // deleted here. Ownership is marked only once it has been added.
        if (!AddChild(c, 0)) {
            delete c;
            return 0;
        }
        c->ownedByParent = 1;
        if (cd.value) c->linkId = cd.value;
    }
    // Links are resolved in a second pass, when all the children exist, so a child can link to a
    // later sibling. The first sibling with the id wins, and linkId 0 means no link.
    for (Control* c = firstChild; c; c = c->next) {
        c->link = nullptr;
        if (!c->linkId) continue;
        for (Control* s = firstChild; s; s = s->next)
            if (s->id == static_cast<u16>(c->linkId)) {
                c->link = s;
                break;
            }
    }
    return 1;
}

i32 Container::AddChild(Control* control, u8 childTag) {
    if (childCount >= MAX_CHILDREN) return 0;
    control->next = nullptr;
    // The child arrives with a position relative to the container; this makes it absolute.
    control->OffsetBy(topLeft);
    control->parent = this;
    if (firstChild == nullptr) {
        firstChild = control;
    } else {
        Control* last = firstChild;
        // Takes at most childCount - 1 steps, two for three children. If a further child still
        // follows, the count and the list disagree and the child is refused.
        for (i32 i = 0; i < childCount - 1 && last->next; ++i) last = last->next;
        if (last->next) return 0;
        last->next = control;
    }
    control->tag = childTag;
    ++childCount;
    return 1;
}

i32 Container::CreateChild(i32 createTag, const ControlDesc* desc) {
    Control* c = desc->CreateControl(createTag);
    if (c == nullptr) return 0;
    if (!AddChild(c, 0)) {
        delete c;
        return 0;
    }
    c->ownedByParent = 1;
    return 1;
}

i32 Container::RemoveChild(Control* control) {
    if (childCount == 0 || firstChild == nullptr) return 0;
    // Points at the link that leads to the child, so removing the first one needs no special case.
    Control** at = &firstChild;
    for (i32 i = 0; i < childCount && *at; ++i, at = &(*at)->next) {
        if (*at != control) continue;
        *at = control->next;
        control->next = nullptr;
        control->parent = nullptr;
        --childCount;
        // An owned child is gone after this and the caller must not use its pointer again; a
        // borrowed one is only detached.
        if (control->ownedByParent) delete control;
        return 1;
    }
    return 0;
}

i32 Container::IndexOfChild(Control* control) {
    i32 i = 0;
    for (Control* c = firstChild; c && i < childCount; c = c->next, ++i)
        if (c == control) return i;
    return -1;
}

// Only the tag counts, the three numbers are ignored. The first match in list order is returned.
Control* Container::FindChildByTag(i32, i32, i32, u8 childTag) {
    for (Control* c = firstChild; c; c = c->next)
        if (c->tag == childTag) return c;
    return nullptr;
}

// 255 matches any type, and n counts matches from 0: n = 1 with CT_RADIO_BUTTON and 255 finds the
// second radio button.
Control* Container::FindChildByType(i32 n, u8 controlType, u8 pictureType) {
    for (Control* c = firstChild; c; c = c->next) {
        if ((controlType != 255 && c->type != controlType) ||
            (pictureType != 255 && c->PictureType() != pictureType))
            continue;
        if (n-- == 0) return c;
    }
    return nullptr;
}

Control* Container::FindChildById(u16 childId) {
    for (Control* c = firstChild; c; c = c->next)
        if (c->id == childId) return c;
    return nullptr;
}

i32 Container::HandleEvent(const InputEvent* event, i32 code) {
    // Cleared for each event, so a radio button's claim never carries over to the next one.
    handled = 0;
    const ControlRef self(this);
    if (Control::HandleEvent(event, code) == 0) return 0;
    // The base handler may have led to this container's deletion, so it is checked before any
    // member is read.
    if (!self.Alive() || firstChild == nullptr) return 0;
    // Stays true for events outside the tested range of kinds.
    bool inside = true;
    if (event && event->kind >= IK_LEFT_UP && event->kind <= IK_RIGHT_DOWN)
        inside = HitTest(Pack_Point(event->x, event->y)) != 0;
    // Callbacks may delete or detach children (a drop-down replaced, a
    // chosen row closing its list): the event goes only to controls that
    // are still children of this container.
    std::vector<ControlRef> children;
    children.reserve(static_cast<size_t>(childCount));
    for (Control* c = firstChild; c; c = c->next) children.emplace_back(c);
    auto reachable = [&](const ControlRef& r) {
        return self.Alive() && r.Alive() && r.control->parent == this;
    };
    Control* selected = nullptr;
    if (inside) {
        // Radio buttons go first, until one claims the event. With A on and B pressed, A sees the
        // press before any claim and stays on, then B claims it; the second loop gives it to A
        // again, which now sees handled set and switches off.
        for (const ControlRef& r : children) {
            if (!reachable(r) || r.control->type != CT_RADIO_BUTTON) continue;
            r.control->HandleEvent(event, code);
            // The callback may have deleted this container, so handled must not be read after
            // that.
            if (!self.Alive()) return 1;
            if (handled) {
                selected = r.control;
                break;
            }
        }
    }
    for (const ControlRef& r : children) {
        if (!reachable(r) || r.control == selected) continue;
        // A mouse button event outside the container skips the radio buttons, but the other
        // children still get it, which lets a pressed button let go.
        if (!inside && r.control->type == CT_RADIO_BUTTON) continue;
        r.control->HandleEvent(event, code);
    }
    return 1;
}

// Moves the contents and leaves the container in place, as scrolling needs; OffsetBy moves both.
void Container::MoveChildren(i32 dx, i32 dy) {
    for (Control* c = firstChild; c; c = c->next) c->OffsetBy(Pack_Point(dx, dy));
}

void Container::OffsetBy(u32 delta) {
    Control::OffsetBy(delta);
    for (Control* c = firstChild; c; c = c->next) c->OffsetBy(delta);
}

i32 Container::Invalidate() {
    if (!IsShown()) return 0;
    UI_AddRefreshRect(topLeft, bottomRight);
    return 1;
}

// Ignores the given box and marks the whole container.
i32 Container::InvalidateClipped(i32, i32, i32, i32) {
    return Invalidate();
}

// Unlike Invalidate, it also marks the area of a container that is not shown.
i32 Container::Refresh() {
    UI_AddRefreshRect(topLeft, bottomRight);
    return 1;
}

namespace {

// A child that overlaps its container only in part (a list line one pixel
// wider than its list, a list wider than its window) is drawn cut to the
// container and the clip, as a window system draws it; a child wholly
// outside (a row scrolled away) is not drawn.
bool Partly_Inside(Container* box, Control* child) {
    return !(box->HitTest(child->topLeft) && box->HitTest(child->bottomRight)) &&
           Rect_Overlap(box->topLeft, box->bottomRight, child->topLeft, child->bottomRight);
}

}  // namespace

i32 Container::Draw() {
    if (!IsShown()) return 0;
    // The container's own picture comes first, then the children in list order, so later ones
    // cover earlier ones.
    picture->Draw(frame);
    i32 n = 0;
    for (Control* c = firstChild; c; c = c->next, ++n) {
        if (HitTest(c->topLeft) && HitTest(c->bottomRight))
            c->Draw();
        else if (Partly_Inside(this, c))
            c->DrawClipped(Left(), Top(), Right(), Bottom());
    }
    // Returns 0 if the list and the count disagree, even though the children were drawn.
    return n == childCount ? 1 : 0;
}

i32 Container::DrawClipped(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!IsShown()) return 0;
    picture->DrawClipped(frame, x0, y0, x1, y1);
    u32 a, b;
    // a and b become the corners of the area common to container and clip: a container from 10 to
    // 50 and a clip from 30 to 80 leave 30 to 50.
    const bool overlap =
        Rect_Intersect(topLeft, bottomRight, Pack_Point(x0, y0), Pack_Point(x1, y1), &a, &b);
    i32 n = 0;
    for (Control* c = firstChild; c; c = c->next, ++n) {
        if (Partly_Inside(this, c)) {
            // A child that sticks out is cut to the common area, so it can't draw past the
            // container's edge; one lying inside needs only the caller's clip.
            if (overlap) c->DrawClipped(Point_X(a), Point_Y(a), Point_X(b), Point_Y(b));
        } else if (c->type == CT_CONTROL || c->type == CT_CONTAINER ||
                   (HitTest(c->topLeft) && HitTest(c->bottomRight))) {
            c->DrawClipped(x0, y0, x1, y1);
        }
    }
    return n == childCount ? 1 : 0;
}

i32 Container::ScrollUp() {
    if (firstChild == nullptr) return 0;
    i32 lowest = firstChild->Bottom();
    for (Control* c = firstChild; c; c = c->next) lowest = std::max(lowest, c->Bottom());
    // Stops once the lowest child ends above the bottom edge. With the bottom at 100, a child
    // ending at 105 and a step of 10, one call moves it to 95 and the next returns 0.
    if (Bottom() > lowest) return 0;
    MoveChildren(0, -scrollStep);
    return 1;
}

i32 Container::ScrollDown() {
    if (firstChild == nullptr) return 0;
    i32 highest = firstChild->Top();
    for (Control* c = firstChild; c; c = c->next) highest = std::min(highest, c->Top());
    // Scrolling back ends when the highest child is at or below the top edge; the last step may
    // carry it past.
    if (highest >= Top()) return 0;
    MoveChildren(0, scrollStep);
    return 1;
}

i32 Container::ScrollLeft(i32 wrap) {
    if (firstChild == nullptr) return 0;
    i32 rightMost = firstChild->Right();
    for (Control* c = firstChild; c; c = c->next) rightMost = std::max(rightMost, c->Right());
    // Unlike vertical scrolling, this goes on until the contents have wholly left over the left
    // edge. From then on it returns 2, wrapping first if asked.
    if (Left() <= rightMost) {
        MoveChildren(-scrollStep, 0);
        return 1;
    }
    if (wrap) WrapToRight();
    return 2;
}

i32 Container::ScrollRight(i32 wrap) {
    if (firstChild == nullptr) return 0;
    i32 leftMost = firstChild->Left();
    for (Control* c = firstChild; c; c = c->next) leftMost = std::min(leftMost, c->Left());
    if (Right() >= leftMost) {
        MoveChildren(scrollStep, 0);
        return 1;
    }
    if (wrap) WrapToLeft();
    return 2;
}

i32 Container::WrapToRight() {
    if (firstChild == nullptr) return 0;
    i32 greatest = firstChild->Left();
    for (Control* c = firstChild; c; c = c->next) greatest = std::max(greatest, c->Left());
    // All children move by the same amount, so their spacing is kept; the greatest left edge lands
    // on the container's right edge.
    MoveChildren(Right() - greatest, 0);
    return 1;
}

i32 Container::WrapToLeft() {
    if (firstChild == nullptr) return 0;
    i32 greatest = firstChild->Right();
    for (Control* c = firstChild; c; c = c->next) greatest = std::max(greatest, c->Right());
    // With the left edge at 10 and children ending at 260 and 310, all move by -300 and end at -40
    // and 10, ready to scroll in from the left.
    MoveChildren(Left() - greatest, 0);
    return 1;
}

void Container::SetLabel(const char* text) {
    // A null or empty text keeps the old label and help text.
    if (text == nullptr || text[0] == 0) return;
    std::strncpy(label, text, MAX_LABEL);
    // strncpy adds no terminator when the text fills MAX_LABEL characters, so it is set here,
    // before strlen reads the label.
    label[MAX_LABEL] = 0;
    labelLength = static_cast<u16>(std::strlen(label));
    SetDefaultHelpText(label);
}
