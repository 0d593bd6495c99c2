#include "ui/lists/drop_down.h"

#include <algorithm>

#include "engine/base/rect.h"
#include "engine/text/font.h"
#include "ui/controls/control.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

MemHandle MenuFont = 0;
MemHandle SmallMenuFont = 0;
u32 ListLineColours[COLOR_COUNT] = {};

namespace {

const u8 ROW_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 2, 0, 0, 0, 0, 0};
const u32 BLACK_BLOCK[COLOR_COUNT] = {};

// The drop-down's anchor lives in its value.
Control* Anchor_Of(Control* dropDown) {
    return reinterpret_cast<Control*>(dropDown->value);
}

void Delete_Open_DropDown() {
    Control* open = PanelManager.openDropDown;
    if (open == nullptr) return;
    open->Refresh();
    open->SetState(STATE_CLOSED, CODE_CLOSED);
    if (open->parent) open->parent->RemoveChild(open);
    PanelManager.openDropDown = nullptr;
    delete open;
}

// Closing keeps the drop-down allocated and hidden until the next open.
void Close_DropDown(Control* dropDown) {
    Control* anchor = Anchor_Of(dropDown);
    dropDown->value = 0;
    dropDown->Refresh();
    dropDown->SetState(STATE_INACTIVE, CODE_INACTIVE);
    dropDown->shown = 0;
    if (Container* parent = dropDown->parent) {
        parent->RemoveChild(dropDown);
        parent->Invalidate();
    }
    if (anchor) anchor->Invalidate();
}

// The drop-down's container and its inner one, added to the root; null when
// the anchor has no board.
Container* Make_Frame(Control* anchor, i32 rowHeight, i32 count) {
    Control* root = anchor->GetRoot();
    if (root->type != CT_CONTAINER) return nullptr;
    Delete_Open_DropDown();
    ControlDesc d;
    d.type = CT_CONTAINER;
    d.picType = PT_COLOR;
    d.x = anchor->Left() - root->Left();
    d.y = anchor->Bottom() + 1 - root->Top();
    d.width = anchor->Right() - anchor->Left() + 1;
    d.height = count * rowHeight + 2;
    d.colours = BLACK_BLOCK;
    d.callback = DropDown_OnEvent;
    auto* frame = static_cast<Container*>(d.CreateControl(0));
    PanelManager.openDropDown = frame;
    Enable_Children(root, 0, 1);
    root->AddChild(frame, 0);
    frame->value = reinterpret_cast<std::intptr_t>(anchor);
    static u32 inner[COLOR_COUNT];
    for (u32& c : inner) c = UI_Color(235, 235, 235);
    ControlDesc in;
    in.type = CT_CONTAINER;
    in.picType = PT_COLOR;
    in.x = 1;
    in.y = 1;
    in.width = d.width - 2;
    in.height = d.height - 2;
    in.colours = inner;
    frame->CreateChild(0, &in);
    frame->FirstChild()->shown = 1;
    return frame;
}

i32 Abandon(Control* anchor) {
    Enable_Children(anchor->GetRoot(), 1, 1);
    PanelManager.openDropDown = nullptr;
    return 0;
}

}  // namespace

i32 DropDown_Open(Control* anchor, const char* names, i32 stride, i32 count) {
    if (anchor == nullptr) {
        Delete_Open_DropDown();
        return 1;
    }
    const Font* small = Font_Record(SmallMenuFont);
    const Font* menu = Font_Record(MenuFont);
    if (menu == nullptr || small == nullptr) return 0;
    // The rows are list lines in the menu font, a line's height + 2 apart:
    // the frame holds each of them whole, or the last one's lower part would
    // hang outside it and take no clicks.
    const i32 rowHeight = std::max(small->cellHeight + 1, menu->cellHeight + 2);
    Container* frame = Make_Frame(anchor, rowHeight, count);
    if (frame == nullptr) return 0;
    Control* rows = frame->FirstChild();
    for (i32 i = 0; i < count; ++i)
        if (!List_AddTextLine(rows, names + static_cast<std::ptrdiff_t>(i) * stride, 0, 0, MenuFont,
                              ListLineColours, ROW_STATE_MAP, DropDown_Item_OnEvent,
                              CT_RADIO_BUTTON))
            return Abandon(anchor);
    frame->Invalidate();
    return 1;
}

i32 DropDown_OpenColors(Control* anchor, const u32* colours, i32 count) {
    if (anchor == nullptr) {
        Delete_Open_DropDown();
        return 1;
    }
    const i32 rowHeight = anchor->Bottom() - anchor->Top() + 1;
    Container* frame = Make_Frame(anchor, rowHeight, count);
    if (frame == nullptr) return 0;
    Control* rows = frame->FirstChild();
    for (i32 i = 0; i < count; ++i) {
        u32 block[COLOR_COUNT] = {};
        block[0] = block[1] = colours[i];
        ControlDesc d;
        d.id = static_cast<u16>(i + 1);
        d.type = CT_RADIO_BUTTON;
        d.picType = PT_COLOR;
        d.x = 0;
        d.y = i * rowHeight;
        d.width = rows->Right() - rows->Left() + 1;
        d.height = rowHeight;
        d.colours = block;
        d.callback = DropDown_Item_OnEvent;
        if (!rows->CreateChild(0, &d)) return Abandon(anchor);
    }
    frame->Invalidate();
    return 1;
}

i32 DropDown_Item_OnEvent(const InputEvent*, Control* row, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    Enable_Children(row->GetRoot(), 1, 1);
    Control* open = PanelManager.openDropDown;
    if (open && Anchor_Of(open)) {
        Control* anchor = Anchor_Of(open);
        anchor->tag = static_cast<u8>(row->id - 1);
        anchor->HandleEvent(nullptr, CODE_ACTIVATED);
    }
    // The anchor's callback may have replaced or deleted the drop-down.
    if (PanelManager.openDropDown == open && open) Close_DropDown(open);
    return 1;
}

// Only a press closes the list: the pointer may leave it and come back, as
// it does on its way to a row.
i32 DropDown_OnEvent(const InputEvent* event, Control* dropDown, i32) {
    if (event == nullptr || (event->kind != IK_LEFT_DOWN && event->kind != IK_RIGHT_DOWN)) return 1;
    const u32 at = Pack_Point(event->x, event->y);
    Control* anchor = Anchor_Of(dropDown);
    const bool outside = !dropDown->HitTest(at) && !(anchor && anchor->HitTest(at));
    if (!outside && event->kind != IK_RIGHT_DOWN) return 1;
    Enable_Children(dropDown->GetRoot(), 1, 1);
    Close_DropDown(dropDown);
    // The rows of a closed drop-down take no part in this event.
    return 0;
}
