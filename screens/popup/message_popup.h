// The message popups of the front end (screens 50 and 96): one line of
// text, a close and an OK button, back to the screen named by the popup's
// argument. The screen that opens one fills the buffers first.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_MESSAGE_POPUP = 50;
constexpr i32 SCREEN_MESSAGE_POPUP_BLACK = 96;
constexpr i32 SCREEN_TEXT_WINDOW_QUIT = 7;
constexpr i32 SCREEN_TEXT_WINDOW = 8;

constexpr u16 ID_POPUP_PANEL = 1396;
constexpr u16 ID_POPUP_CLOSE = 1002;
constexpr u16 ID_POPUP_OK = 1071;
constexpr u16 ID_TEXT_WINDOW_FIRST = 1008;
constexpr u16 ID_TEXT_WINDOW_QUIT = 1009;
constexpr u16 ID_TEXT_WINDOW_SECOND = 1002;
// The simulated-click slots of the quitting text window's two buttons.
constexpr i32 TEXT_WINDOW_QUIT_SLOT = 18;
constexpr i32 TEXT_WINDOW_RETURN_SLOT = 16;

// 256 characters and the terminator; filled with Copy_Limited_String.
constexpr i32 POPUP_TEXT_SIZE = 257;
extern char Popup_Message[POPUP_TEXT_SIZE];
// The help label of both buttons.
extern char Popup_Button_Help[POPUP_TEXT_SIZE];
// A cancel label the popups do not show; callers clear it.
extern char Popup_Cancel_Help[POPUP_TEXT_SIZE];

// The panel alone (50) or on a black screen (96); null when it cannot be
// built.
Control* Create_Message_Popup_Panel(i32 caller);
Control* Create_Message_Popup2_Panel(i32 caller);
// Back to the caller, whichever button closed it. 1.
i32 Flush_Message_Popup_Panel();

// The text windows: 8 returns to its caller with either button; 7 ends the
// program with its first.
Control* Create_Text_Window_Panel(i32 caller);
i32 Flush_Text_Window_Panel();
Control* Create_Text_Window_Quit_Panel(i32 caller);
i32 Flush_Text_Window_Quit_Panel();

// Registers screens 7, 8, 50 and 96.
void Install_Popups();
