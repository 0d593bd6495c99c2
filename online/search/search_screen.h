// The lobby's search screen (28): a small popup over the lobby window in
// which the player types a name to look for among the users or the entries
// of the window's current tab. Found: back to the lobby window, whose list
// fills show the match; not found: an error box that returns there.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr u16 ID_SEARCH_PANEL = 1396;
constexpr u16 ID_SEARCH_ENTRY = 1220;
constexpr u16 ID_SEARCH_OK = 1000;
constexpr u16 ID_SEARCH_CLOSE = 1002;
constexpr u16 ID_SEARCH_CANCEL = 1072;
constexpr u16 ID_SEARCH_KEYS = 1406;

// The error boxes of a name not found, by what was searched.
constexpr i32 MSG_NO_SUCH_USER = 28100;
constexpr i32 MSG_NO_SUCH_GAME = 28101;
constexpr i32 MSG_NO_SUCH_CHANNEL = 28102;
constexpr i32 MSG_NO_SUCH_GUILD = 28103;

Control* Create_Search_Panel(i32 argument);
i32 Search_Ok_Callback(const InputEvent* event, Control* control, i32 code);
void Exit_Search_Panel();

// Registers screen 28.
void Install_Search_Screen();
