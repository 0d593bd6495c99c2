// The load and save screens: 3 loads a saved game from the main menu, 82
// loads one during a battle and 9 saves the running battle under a typed or
// chosen name. Each lists the SAVE folder's games. During a battle the board
// is the screen's window alone, drawn over the battle; otherwise the window
// sits in a full-screen board (screen 3: the shared front-end frame).
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_SAVE_GAME = 9;
constexpr i32 SCREEN_LOAD_IN_GAME = 82;

// Control ids of the three boards.
constexpr u16 ID_SAVELOAD_WINDOW = 1396;
constexpr u16 ID_SAVELOAD_BACK = 1002;
constexpr u16 ID_SAVELOAD_LOAD = 1005;
constexpr u16 ID_SAVELOAD_SAVE = 1007;
constexpr u16 ID_SAVELOAD_LIST = 1200;
constexpr u16 ID_SAVELOAD_NAME = 1220;
constexpr u16 ID_SAVELOAD_SCROLL_UP = 1230;
constexpr u16 ID_SAVELOAD_SCROLL_DOWN = 1231;
constexpr u16 ID_SAVELOAD_BAR = 1232;

// Message texts.
constexpr i32 TEXT_SAVE_FAILED = 28092;
constexpr i32 TEXT_NOT_A_SAVED_GAME = 28151;
constexpr i32 TEXT_LOAD_FAILED = 28152;
constexpr i32 TEXT_HELP_LOAD_BACK = 4026;
constexpr i32 TEXT_HELP_INGAME_LOAD_BACK = 4021;
constexpr i32 TEXT_HELP_SAVE_BACK = 4022;
constexpr i32 TEXT_HELP_LOAD = 4401;
constexpr i32 TEXT_LOAD_SCREEN = 4404;
constexpr i32 TEXT_HELP_SAVE = 4408;
constexpr i32 TEXT_SAVE_SCREEN = 4410;

// 256 characters and the terminator.
constexpr i32 SAVELOAD_NAME_SIZE = 257;
// The name a load screen loads, emptied when one opens.
extern char Load_Name[SAVELOAD_NAME_SIZE];
// The name the save screen saves under, emptied when it opens; and the
// last name taken from a list line.
extern char Save_Name[SAVELOAD_NAME_SIZE];
extern char Save_Line_Name[SAVELOAD_NAME_SIZE];

// The argument is the screen to return to; null when the board cannot be
// built.
Control* Create_Load_Game_Panel(i32 caller);
Control* Create_Load_Game_In_Game_Panel(i32 caller);
Control* Create_Save_Game_Panel(i32 caller);
// What follows each board's closing (loading, saving, their notices). 1.
i32 Flush_Load_Game_Panel();
i32 Flush_Load_Game_In_Game_Panel();
i32 Flush_Save_Game_Panel();

// The boards' init callbacks: the saved games as list lines. 0 (the board is
// refused) when the root, the window (outside a battle), the list or, on the
// save screen, the name field is missing.
i32 Load_List_Init(const ControlDesc* desc, Control* root);
i32 Save_List_Init(const ControlDesc* desc, Control* root);

// Load button: the chosen line's name, and the board closed with 1005.
i32 Load_Select_Callback(const InputEvent* event, Control* control, i32 code);
// A clicked line of the save screen: its name into the name field.
i32 Save_Line_Callback(const InputEvent* event, Control* control, i32 code);
// Back closes with 1002; save takes the name field's text and closes with
// 1007.
i32 Save_Game_Callback(const InputEvent* event, Control* control, i32 code);

// Registers screens 3, 9 and 82.
void Install_SaveLoad_Screens();
