// The board the login screens share: their container 1396 as the only child
// of the front-end side frame, the banner, rows of a label and a field, the
// bottom row of 26 x 26 picture buttons, texts and the key control.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;
class EditControl;

constexpr i32 LOGIN_BUTTON_Y = 324;

// Starts a new declaration with the banner; it lives until the next one.
void LoginLayout_Begin();
// A label of the message id at x, y; width by 17.
void LoginLayout_Text(i32 message, i32 x, i32 y, i32 width);
// A label of a text of the caller's, which must outlive the board's making.
void LoginLayout_Line(u16 id, const char* text, i32 x, i32 y, i32 width);
// A label at x = 79, the field frame at x = 159 three pixels higher, and
// the text-entry field id at x = 162 (a plain text when not editable);
// passwords show no text.
void LoginLayout_Row(i32 label, u16 id, i32 y, bool password, bool editable);
// The remember box at x, y.
void LoginLayout_CheckBox(u16 id, i32 x, i32 y);
void LoginLayout_Button(u16 id, const char* shape, i32 x, i32 help, ControlCallback callback);
void LoginLayout_KeyControl(u16 id, ControlCallback callback);
// Places the panel into the front-end board: the board's root descriptor,
// or null when the front end cannot place it.
const ControlDesc* LoginLayout_Place();

// The field's text: the open edit box's, else the field's own; "" when
// there is no such field.
void Login_Field_Text(Control* root, u16 id, char* out, i32 size);
void Login_Set_Field_Text(Control* root, u16 id, const char* text);
EditControl* Login_Field(Control* root, u16 id);
// The field's text as a user id: cut to 15 bytes without splitting a
// double-byte character.
void Login_Field_User_Id(Control* root, u16 id, char* out);
// A press and a release at the control's place, as the player's click.
void Login_Click(Control* root, Control* control);
