/*
 * Gives the join screens and entry dialogs their common helpers. One group passes requests to the
 * front end through hooks that may be unset, in which case nothing happens. The other works on the
 * session or book list: lines are added as radio buttons, marked by a simulated press and later
 * found again by their checked state.
 */
#include "netgame/connect/join_common.h"

#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_layout.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

namespace {

// A line shows frame 1 (the marked colour) once it is marked.
constexpr u8 JOIN_LINE_STATES[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

void Join_Wait_Start(i32 captionId) {
    if (Connect_Front_Hooks.waitStart) Connect_Front_Hooks.waitStart(captionId);
}

void Join_Wait_Stop() {
    if (Connect_Front_Hooks.waitStop) Connect_Front_Hooks.waitStop();
}

void Join_Set_Popup(i32 messageId, const char* button) {
    if (Connect_Front_Hooks.fillMessagePopup)
        Connect_Front_Hooks.fillMessagePopup(messageId, button);
}

void Join_Close_Board(Control* control, i32 result) {
    Control* root = control->GetRoot();
    // The result is stored before the state changes to closed, so it is in place for whoever
    // reacts to the closing.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

Control* Join_List(Control* root) {
    Control* list = root ? FindCtrl(root, ID_CONNECT_LIST) : nullptr;
    // A control with the right id but another type is refused, since callers add lines to it and
    // walk its children.
    return list && list->type == CT_CONTAINER ? list : nullptr;
}

void Join_Press_Line(Control* line) {
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    // The press is placed on the line's top left corner, so it carries coordinates that belong to
    // the line.
    e.x = static_cast<i16>(line->Left());
    e.y = static_cast<i16>(line->Top());
    line->HandleEvent(&e, CODE_PASS);
}

Control* Join_Marked_Line(Control* root) {
    Control* list = Join_List(root);
    return list ? Find_Checked_Item(list) : nullptr;
}

i32 Join_Marked_Position(Control* root) {
    const Control* marked = Join_Marked_Line(root);
    if (marked == nullptr) return -1;
    i32 position = 0;
    // Counts the siblings in front of the marked line, so the third line gives 2.
    for (const Control* c = marked->parent->FirstChild(); c && c != marked; c = c->next) ++position;
    return position;
}

Control* Join_Add_Line(Control* list, const char* text) {
    return List_AddTextLine(list, text, 0, 0, MenuFont, Connect_Line_Colours, JOIN_LINE_STATES,
                            nullptr, CT_RADIO_BUTTON);
}

bool Join_Main_Menu_Took(i32 result) {
    return Connect_Front_Hooks.mainMenuCommand && Connect_Front_Hooks.mainMenuCommand(result);
}

void Join_Set_Hosting(i32 hosting) {
    if (Connect_Front_Hooks.setHosting) Connect_Front_Hooks.setHosting(hosting);
}
