/*
 * Turns a key press on a board into an opened text field. The two callbacks add only their field's
 * id; a common helper filters the event and passes the control's root to Connect_Open_Field, which
 * opens the field by sending it a left press.
 */
#include "netgame/connect/connect_keys.h"

#include "netgame/connect/connect_layout.h"
#include "netgame/connect/net_connect_screen.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/panel/panel_manager.h"

namespace {

i32 Open_On_Key(const InputEvent* event, Control* control, i32 code, u16 field) {
    if (code != CODE_ACTIVATED || event == nullptr || control == nullptr || event->kind != IK_KEY)
        return 1;
    // One shared bit is enough: the mask 60 covers the bits 4, 8, 16 and 32.
    if ((event->modifiers & CONNECT_MASK_CTRL_OR_ALT) != 0) return 1;
    Connect_Open_Field(control->GetRoot(), field);
    return 1;
}

}  // namespace

i32 Connect_Open_Field(Control* root, u16 id) {
    // A field already open stays as it is, so typing there is not interrupted.
    if (root == nullptr || Find_Active_Edit(root) != nullptr) return 0;
    Control* field = FindCtrl(root, id);
    if (field == nullptr || field->type != CT_EDIT) return 0;
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    // The field's own top left corner places the press inside it.
    e.x = static_cast<i16>(field->Left());
    e.y = static_cast<i16>(field->Top());
    field->HandleEvent(&e, CODE_PASS);
    return 1;
}

i32 Connect_NameKey_Callback(const InputEvent* event, Control* control, i32 code) {
    return Open_On_Key(event, control, code, ID_CONNECT_NAME);
}

i32 Connect_GameNameKey_Callback(const InputEvent* event, Control* control, i32 code) {
    return Open_On_Key(event, control, code, ID_CONNECT_GAME_NAME);
}
