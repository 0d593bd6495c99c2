// What the join screens and the entry dialogs share: the place of their
// list, the wait box and the popup through the front end, and the marked
// line of list 1200.
#pragma once

#include "netgame/connect/connect_keys.h"
#include "platform/types.h"

class Control;

// Where the join screens put their list.
constexpr i32 JOIN_LIST_X = 104, JOIN_LIST_Y = 163;
// The title picture of every join screen and dialog.
inline constexpr char JOIN_TITLE[] = "mjmmp";
constexpr i32 JOIN_TITLE_WIDTH = 311, JOIN_TITLE_HEIGHT = 144;
// Button slots beyond the shared three.
constexpr i32 JOIN_SLOT_EDIT = 3, JOIN_SLOT_DELETE = 4;
// Help texts of the buttons.
constexpr i32 JOIN_HELP_EXIT = 4021;
constexpr i32 JOIN_HELP_CONFIRM = 4002;
constexpr i32 JOIN_HELP_CONNECT = 4005;
constexpr i32 JOIN_HELP_ADD = 4052;
constexpr i32 JOIN_HELP_EDIT = 4041;
constexpr i32 JOIN_HELP_DELETE = 4033;

// The wait box with the caption of a message id, and its end; nothing
// without a front end.
void Join_Wait_Start(i32 captionId);
void Join_Wait_Stop();
// The message popup's text (a message id) and button text for its next
// showing.
void Join_Set_Popup(i32 messageId, const char* button);

// The hosting flag the game room reads.
void Join_Set_Hosting(i32 hosting);

// Closes the board that holds control with the result.
void Join_Close_Board(Control* control, i32 result);
// List 1200 of the board, when it is a list.
Control* Join_List(Control* root);
// Marks a line as the player's press would.
void Join_Press_Line(Control* line);
// The marked line of list 1200 and its position (from 0); null and -1
// when none is marked.
Control* Join_Marked_Line(Control* root);
i32 Join_Marked_Position(Control* root);
// A text line for list 1200.
Control* Join_Add_Line(Control* list, const char* text);

// Hands a result the screen does not know to the main menu's commands; 1
// when one took it.
bool Join_Main_Menu_Took(i32 result);
