/*
 * Opens a control tree as the main board, feeds it input and closes it with a result.
 * Init_Menu_Board saves the current input executor and installs another; Close_Panel puts the
 * saved one back, so the two calls belong in pairs. Unless the caller brings its own executor,
 * Menu_Input_Callback pops one event per call, passes mouse and key events to the controls and
 * handles the rest itself. A button or a close event only marks the root as closed with a result;
 * the tree lives until Close_Panel deletes it.
 */
#include "ui/panel/menu_board.h"

#include <algorithm>
#include <cstring>

#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/files/file_layer.h"
#include "engine/input/keyboard_api.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

EditControl* MessageMacroTarget = nullptr;
i32 MessageMacroEnabled = 0;

namespace {

InputExecutor savedExecutor = nullptr;

// The executor is swapped only between disabling and enabling the ring, with the reset before
// input resumes. A null argument leaves the current executor in place.
void Switch_Input_Route(InputExecutor to) {
    if (Ui_Hooks.disableRing) Ui_Hooks.disableRing();
    if (to && Ui_Hooks.setExecutor) Ui_Hooks.setExecutor(to);
    if (Ui_Hooks.resetRing) Ui_Hooks.resetRing();
    if (Ui_Hooks.enableRing) Ui_Hooks.enableRing();
}

// Accepts any control of the tree, as everything goes through GetRoot. The result is stored before
// the state changes, so code that reacts to the closed state already finds it.
void Close_Board(Control* board, i32 result) {
    board->GetRoot()->result = result;
    board->GetRoot()->Refresh();
    board->GetRoot()->SetState(STATE_CLOSED, CODE_CLOSED);
}

}  // namespace

Control* Init_Menu_Board(const BoardDesc* desc, BoardInitFn init, InputExecutor input) {
    if (desc == nullptr) Report_System_Error(3100, "Error in Init_Menu_Board\n");
    Control* root = desc->CreateControl(0);
    if (root == nullptr) Report_System_Error(3200, "Can't Create Panel\n");
    // A refused init is undone by deleting the tree alone, because neither _mainPanel nor the
    // input route has been changed yet.
    if (init && !init(desc, root)) {
        delete root;
        return nullptr;
    }
    // These two passes follow init so that controls it added are covered too.
    Refresh_Ctrl_Slots(root);
    Bind_Scroll_Bars(root);
    _mainPanel = root;
    savedExecutor = Ui_Hooks.executor ? Ui_Hooks.executor() : nullptr;
    Switch_Input_Route(input ? input : Menu_Input_Callback);
    Keyboard_Discard_Key();
    if (!Is_3D_Driver() && Ui_Hooks.showGameMouse) Ui_Hooks.showGameMouse();
    root->Invalidate();
    Focus_First_Edit(root);
    UI_AddRefreshRect(0, Pack_Point(Screen_Width - 1, Screen_Height - 1));
    return root;
}

i32 Close_Panel(Control* root) {
    if (root == nullptr) return RESULT_NO_CHOICE;
    // Cleared before the tree is deleted, so that Main_Board gives null during the teardown.
    _mainPanel = nullptr;
    // A drop-down opened on this board, open or hidden, goes with it.
    DropDown_Open(nullptr, nullptr, 0, 0);
    if (!Is_3D_Driver() && Ui_Hooks.hideGameMouse) Ui_Hooks.hideGameMouse();
    Switch_Input_Route(savedExecutor);
    // The result lives in the root and has to be copied out before the delete.
    const i32 result = root->result;
    delete root;
    return result;
}

i32 Route_Menu_Pointer_Or_Key(InputEvent& e) {
    switch (e.kind) {
        case IK_MOUSE_MOVE:
            if (Ui_Hooks.setCursorPosition) Ui_Hooks.setCursorPosition(e.x, e.y);
            if (Ui_Hooks.hideGameMouse) Ui_Hooks.hideGameMouse();
            if (Ui_Hooks.animateCursor) Ui_Hooks.animateCursor();
            if (Ui_Hooks.showGameMouse) Ui_Hooks.showGameMouse();
            [[fallthrough]];
        case IK_WHEEL:
        case IK_LEFT_UP:
        case IK_LEFT_DOWN:
        case IK_RIGHT_UP:
        case IK_RIGHT_DOWN:
        case IK_KEY:
            if (Control* target = Sub_Panel())
                target->HandleEvent(&e, CODE_PASS);
            else if (Control* board = Main_Board())
                board->HandleEvent(&e, CODE_PASS);
            return 1;
        default:
            return 0;
    }
}

i32 Menu_Input_Callback() {
    InputEvent e;
    if (!Ui_Hooks.popInput || !Ui_Hooks.popInput(&e)) return 0;
    Control* board = Main_Board();
    if (e.kind == IK_MOUSE_MOVE && Ui_Hooks.clearPendingMoves) Ui_Hooks.clearPendingMoves();
    if (Route_Menu_Pointer_Or_Key(e)) return 1;
    switch (e.kind) {
        case IK_CLOSE:
            // A close event is dropped while a sub-panel is set.
            if (!_subPanel && board) Close_Board(board, RESULT_NO_CHOICE);
            break;
        case IK_MACRO_0:
        case IK_MACRO_0 + 1:
        case IK_MACRO_0 + 2:
        case IK_MACRO_3:
            Load_Message_Macro(e.kind - IK_MACRO_0);
            break;
        case IK_DUEL_REQUEST:
            DuelRequestArrived = 1;
            break;
        default:
            break;
    }
    return 1;
}

i32 OnlineCommandEnabled = 1;

i32 Default_Button_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    // The online command does not start a second connection while the
    // login screens are open.
    if (control->id == ONLINE_COMMAND_ID && !OnlineCommandEnabled) return 1;
    // The button's id becomes the result that Close_Panel returns.
    Close_Board(control, control->id);
    return 1;
}

i32 Load_Message_Macro(i32 n) {
    EditControl* target = MessageMacroTarget;
    if (!MessageMacroEnabled || target == nullptr || n < 0 || n > 3 || target->editBox == nullptr)
        return 0;
    char name[] = "MESSAGE0.TXT";
    // Index 7 is the digit in the name, so n = 2 gives MESSAGE2.TXT.
    name[7] = static_cast<char>('0' + n);
    const FileHandle f = Open_File(name, "TXT");
    if (f < 0) return 0;
    char bytes[MAX_LABEL];
    const i32 got = Read_File_Any(f, bytes, sizeof bytes);
    Close_File(f);
    // An empty or unreadable file still counts as handled and leaves the edit text as it was.
    if (got <= 0) return 1;
    char text[MAX_LABEL + 1] = {};
    target->editBox->GetText(text, sizeof text);
    const size_t have = std::strlen(text);
    // The macro is appended and cut to the room left: with MAX_LABEL at 256, 250 characters
    // present and 20 read, 6 are added and the terminator takes the last byte of text.
    const size_t add = std::min(static_cast<size_t>(got), MAX_LABEL - have);
    std::memcpy(text + have, bytes, add);
    text[have + add] = 0;
    target->editBox->SetText(text);
    target->Invalidate();
    return 1;
}

// Gives focus by the same path as a real click: a left press at the field's top left corner, sent
// through the root. No release follows, and a board without a text edit field is left alone.
i32 Focus_First_Edit(Control* root) {
    Control* field = FindCtrlEx(root, 0, CT_EDIT, PT_TEXT);
    if (field == nullptr) return 0;
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>(field->Left());
    e.y = static_cast<i16>(field->Top());
    root->HandleEvent(&e, CODE_PASS);
    root->Invalidate();
    return 1;
}

// A scroll bar's value holds the id of its list, looked up through the bar's parent; the list's
// value then receives the bar's address as the way back. A list whose value is already set keeps
// it, so a second call changes nothing. A bar without its list makes the result 0, but the walk
// goes on to the other controls.
i32 Bind_Scroll_Bars(Control* control) {
    if (control == nullptr) return 1;
    i32 ok = 1;
    if (control->callback == ScrollBar_OnEvent) {
        Control* list = control->parent
                            ? control->parent->FindChildById(static_cast<u16>(control->value))
                            : nullptr;
        if (list == nullptr)
            ok = 0;
        else if (list->value == 0)
            list->value = reinterpret_cast<std::intptr_t>(control);
    }
    for (Control* c = control->FirstChild(); c; c = c->next)
        if (!Bind_Scroll_Bars(c)) ok = 0;
    return ok;
}
