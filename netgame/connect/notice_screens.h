// The notices over the menus: screen 18 tells a player who left the game
// room why (kicked, or the game was closed) and closes by itself after ten
// seconds; screen 17 tells that Internet play is not available and leads
// back to the main menu.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_LEAVE_NOTICE = 18;
constexpr i32 SCREEN_NO_INTERNET = 17;
constexpr u16 ID_NOTICE_PANEL = 1396;
constexpr u16 ID_NOTICE_CLOSE = 1002;
constexpr u16 ID_NOTICE_OK = 1071;
inline constexpr char NOTICE_KICKED[] = "Kicked!";
inline constexpr char NOTICE_GAME_CLOSED[] = "This game was closed!";
inline constexpr char NOTICE_NO_INTERNET[] = "Internet play is not available";
// The leave notice stays this many seconds of frames.
constexpr i32 LEAVE_NOTICE_SECONDS = 10;

// Null (no board) while a battle runs or when no leave reason is set.
Control* Create_LeaveNotice_Panel(i32 caller);
// Back to the caller; the leave reason is cleared; a command-line game
// ends here.
void Exit_LeaveNotice_Panel();
// The notice's input handler: closes it with 1002 once its time is up or
// on a close request; other input goes to the notice.
i32 LeaveNotice_Input();

Control* Create_NoInternet_Panel(i32 argument);
void Exit_NoInternet_Panel();
