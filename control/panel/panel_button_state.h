// Whether a placed command button is usable, and what it says: the state
// rules of the button area, by the command kind the row's callback names.
#pragma once

#include "platform/types.h"

class Control;
class K2Object;
struct PanelButtonDef;

// The slots' rectangles in the button area (x, y, width, height).
struct SlotRect {
    i32 x, y, width, height;
};
extern const SlotRect BUTTON_SLOTS[8];

// Sets the control's state, text, corner number and corner label for the
// unit u at work `work`; several: the selection holds more than one unit
// (a spell is then enabled when any of them has its mana).
void Apply_Button_State(K2Object* u, const PanelButtonDef* row, Control* c, i32 work, bool several,
                        const SlotRect& slot);
// The button's text, cut at nothing: a text longer than 256 bytes is fatal
// with the site's code.
void Set_Button_Text(Control* c, const char* text, i32 code);
bool Is_Research_Button(const PanelButtonDef* row);
bool Is_Cancel_Button(const PanelButtonDef* row);
bool Is_Sub_Menu_Button(const PanelButtonDef* row);
