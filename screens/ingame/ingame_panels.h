// The panels that open over the battle share one shape: a root container
// 1396 centred on the screen whose first four children form the standard
// frame, push buttons drawn from shapes of their own name, hot keys by
// keyboard scan code, and a flush function that chooses what follows.
// Outside a battle the root is wrapped in a full-screen container.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"
#include "ui/panel/menu_board.h"

class Control;

constexpr i32 SCREEN_NOTICE_BOX = 73;

// Control ids the panels share.
constexpr u16 ID_PANEL_ROOT = 1396;
constexpr u16 ID_PANEL_OK = 1000;
constexpr u16 ID_PANEL_CLOSE = RESULT_NO_CHOICE;
constexpr u16 ID_PANEL_TRACK = 1;
constexpr u16 ID_PANEL_LIST = 1200;
constexpr u16 ID_PANEL_SCROLL_UP = 1230;
constexpr u16 ID_PANEL_SCROLL_DOWN = 1231;
constexpr u16 ID_PANEL_SCROLL_BAR = 1232;

// Keyboard scan codes of the hot keys; the modifier keys are not looked at.
constexpr i16 SCAN_ESCAPE = 1;
constexpr i16 SCAN_DIGIT_1 = 2;
constexpr i16 SCAN_ENTER_KEY = 28;
constexpr i16 NO_MODIFIERS = 0;

// The mouse cursor's arrow slot.
constexpr i32 CURSOR_ARROW = 1;

// Message texts.
constexpr i32 TEXT_PANEL_OK = 4001;
constexpr i32 TEXT_NOTICE_TITLE = 4880;

// Shapes stretched by their corners, or by their two ends.
constexpr i32 PANEL_SPLIT_CORNERS = 3 << 16;
constexpr i32 PANEL_SPLIT_ENDS = 2 << 16;
// Text lists keep this margin at their left and right.
constexpr i32 PANEL_LIST_MARGIN = 4;

constexpr i32 FRAME_CHILD_COUNT = 4;
// The text list part of the tall panels: the window around the text, the
// track, the list, its scroll bar and the two scroll buttons.
constexpr i32 TEXT_LIST_CHILD_COUNT = 6;

// The text the briefing and the in-battle error box fill their list from.
extern const char* Panel_Message_Text;
// The amounts the trade panel last sent; the front end clears them after
// every battle.
extern i32 Trade_Amounts[2];

// The colour block of the panels' texts.
const u32* Panel_Text_Block();
// The frame of a W x H panel at (x, y): the translucent background, the
// wooden frame, the help line and the strip the buttons sit in.
void Standard_Frame(ControlDesc out[FRAME_CHILD_COUNT], i32 x, i32 y, i32 w, i32 h);
// A push button of the shape's size that closes the board with its id; the
// label is its help text.
ControlDesc Panel_Button(u16 id, const char* shape, i32 x, i32 y, const char* label);
// The text list part, placed as the briefing panel places it.
void Text_List_Part(ControlDesc out[TEXT_LIST_CHILD_COUNT]);
// Root 1396, centred, at y, w x h, titled, with its children.
ControlDesc Panel_Root(i32 y, i32 w, i32 h, const char* title, const ControlDesc* children,
                       i32 count);

// Builds the board of a panel root: the root itself during a battle, else
// the root inside a full-screen container. The init callback gets the
// board; null when building failed.
Control* Build_Panel(const ControlDesc* root, BoardInitFn init);
// The panel root 1396 of a board either way; null when it has none.
Control* Panel_Root_Of(Control* board);
// Both hot keys of a control.
void Bind_Hot_Keys(u16 id, i16 first, i16 second);

// Fills list 1200 from the panel text, a part per line feed, each part
// wrapped to the list; 1.
i32 Briefing_FillText(const ControlDesc* desc, Control* board);

// The front end after a battle starts with this: the trade amounts
// cleared. 1.
i32 Reset_Game_Menu_State();

// The in-game screens of this library in the screen table (the game menus,
// briefing, leave confirmations, options, message boxes, game over), the
// shell's hooks they answer and the battle's menu key and button.
void Install_Ingame_Screens();
