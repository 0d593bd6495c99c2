// What the three load and save boards share: the window of screens 82 and
// 9, the board around a window, the list lines of the saved games and the
// hot keys.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"
#include "ui/panel/menu_board.h"

class Control;

// The window 1396 of screen 82 (a load button) or 9 (a save button and the
// name field). The descriptor lives until the next call.
const ControlDesc* Declare_SaveLoad_Window(bool save);
// During a battle the window alone; otherwise the window in a full-screen
// container whose default help text is the label. Null when it cannot be
// built.
Control* Build_SaveLoad_Board(const ControlDesc* window, const char* label, BoardInitFn init);
// The window of a board: the root itself during a battle, else its child
// 1396; null when there is none.
Control* SaveLoad_Window_Of(Control* root);
// The list 1200 of a window when it is a container, else null.
Control* SaveLoad_List_Of(Control* window);
// One line per saved game of the last scan, in its order: the load
// screens' lines choose, the save screen's fill its name field. The first
// line, or null when the folder holds none.
Control* Add_Saved_Game_Lines(Control* list, bool save);
// The text a line shows.
const char* SaveLoad_Line_Text(const Control* line);
// The front-end mode values of a board that opened.
void Set_SaveLoad_Modes();
// The two hot keys of a button of the board's window, the second with any
// modifiers. The shared frame has a main-menu button of the load button's
// id: the keys go to the window's own.
void Bind_Window_Hot_Keys(Control* root, u16 id, i16 first, i16 firstMask, i16 second);
// Back on "1" or Esc and load on "2" or Enter, any modifiers.
void Bind_Load_Hot_Keys(Control* root);
