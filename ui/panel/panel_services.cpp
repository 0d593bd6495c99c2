/*
 * Finds controls by id, sets their hot keys and replays clicks on registered controls. A slot
 * starts with an id and a zero position; Refresh_Ctrl_Slots takes the position from a board, and
 * Send_Ctrl_Click presses and releases there. The position is a snapshot, so a control that moves
 * needs another refresh.
 */
#include "engine/base/rect.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

CtrlSlot CtrlTable[CTRL_SLOT_LAST - CTRL_SLOT_FIRST + 1];

// Descends only into containers, and an id of 0 is compared literally, not taken as a wildcard as
// in FindCtrlEx.
Control* FindCtrl(Control* root, u16 id) {
    if (root == nullptr) return nullptr;
    if (root->id == id) return root;
    if (root->type != CT_CONTAINER) return nullptr;
    for (Control* c = root->FirstChild(); c; c = c->next)
        if (Control* found = FindCtrl(c, id)) return found;
    return nullptr;
}

namespace {

// Hot keys are stored in the picture, so a control without one gives 0.
i32 Set_Hot_Key(u16 id, i16 key, i16 mask, bool second) {
    Control* c = FindCtrl(Main_Board(), id);
    if (c == nullptr || c->picture == nullptr) return 0;
    (second ? c->picture->hotKey2 : c->picture->hotKey) = key;
    (second ? c->picture->hotMask2 : c->picture->hotMask) = mask;
    return 1;
}

bool Slot_Ok(i32 slot) {
    return slot >= CTRL_SLOT_FIRST && slot <= CTRL_SLOT_LAST;
}

}  // namespace

i32 Panel_SetHotKey(u16 id, i16 key, i16 mask) {
    return Set_Hot_Key(id, key, mask, false);
}

i32 Panel_SetHotKey2(u16 id, i16 key, i16 mask) {
    return Set_Hot_Key(id, key, mask, true);
}

i32 Register_Ctrl_Slot(i32 slot, u16 id) {
    if (!Slot_Ok(slot)) return 0;
    // Slots 14 to 39 map to indexes 0 to 25. Registering a slot again replaces its id and zeroes
    // its position.
    CtrlTable[slot - CTRL_SLOT_FIRST] = {id, 0, 0, 1};
    return 1;
}

void Clear_Ctrl_Table() {
    for (CtrlSlot& s : CtrlTable) s = {};
}

void Refresh_Ctrl_Slots(Control* root) {
    for (CtrlSlot& s : CtrlTable) {
        if (!s.used) continue;
        Control* c = FindCtrl(root, s.id);
        if (c == nullptr) {
            s = {};
            continue;
        }
        s.x = static_cast<i16>(c->Left());
        s.y = static_cast<i16>(c->Top());
    }
}

i32 Send_Ctrl_Click(i32 slot) {
    if (!Slot_Ok(slot)) return 0;
    const CtrlSlot& s = CtrlTable[slot - CTRL_SLOT_FIRST];
    Control* board = Main_Board();
    if (!s.used || board == nullptr) return 0;
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = s.x;
    e.y = s.y;
    board->HandleEvent(&e, CODE_PASS);
    e.kind = IK_LEFT_UP;
    // The press may have closed and replaced the board.
    if (Control* now = Main_Board()) now->HandleEvent(&e, CODE_PASS);
    return 1;
}
