// Menu boards: the control tree of one open screen, built from its board
// descriptor, fed from the command ring while it is open and torn down with
// the id of the control that closed it.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"
#include "ui/ui_hooks.h"

class Control;
class EditControl;

// The result of a board closed without a choice.
constexpr i32 RESULT_NO_CHOICE = 1002;

using BoardDesc = ControlDesc;
using BoardInitFn = i32 (*)(const BoardDesc* desc, Control* root);

Control* Init_Menu_Board(const BoardDesc* desc, BoardInitFn init, InputExecutor input);
i32 Close_Panel(Control* root);
// A mouse or key event to the sub-panel, else the board (a move also moves
// the cursor); 0 for every other kind of event, left to the caller.
i32 Route_Menu_Pointer_Or_Key(InputEvent& e);
i32 Menu_Input_Callback();
i32 Default_Button_Callback(const InputEvent* event, Control* control, i32 code);
i32 Load_Message_Macro(i32 n);
i32 Focus_First_Edit(Control* root);
i32 Bind_Scroll_Bars(Control* control);

// The main menu's online command; 0 while the login screens are open, and
// the command is then ignored.
constexpr u16 ONLINE_COMMAND_ID = 1013;
extern i32 OnlineCommandEnabled;

// The chat screens' macro target and the flag that enables macros.
extern EditControl* MessageMacroTarget;
extern i32 MessageMacroEnabled;
