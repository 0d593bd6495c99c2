// The waiting screen of a network battle (panel 70): the silent players, a
// notice that the game waits for them, a countdown and a button that drops
// them at once; and the notice shown while that drop is voted (panel 77).
// Both keep their clocks in engine frames in an idle callback run once per
// pump turn.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_DISCONNECT_WAIT = 70;
constexpr i32 SCREEN_DROP_NOTICE = 77;

constexpr i32 TEXT_WAIT_TITLE = 4892;
constexpr i32 TEXT_WAIT_LINE = 28218;
constexpr i32 TEXT_DROP_NOTICE_A = 28219;
constexpr i32 TEXT_DROP_NOTICE_B = 28220;
constexpr i32 WAIT_KOREAN_CODE_PAGE = 949;
constexpr i32 WAIT_NOTICE_KOREAN_LINES = 8;
constexpr i32 WAIT_NOTICE_ENGLISH_LINES = 12;
extern const char* const WAIT_NOTICE_KOREAN[WAIT_NOTICE_KOREAN_LINES];
extern const char* const WAIT_NOTICE_ENGLISH[WAIT_NOTICE_ENGLISH_LINES];

// Seconds of the countdown: early in a game, later, and the drop notice's
// most; the early part lasts this many seconds of frames.
constexpr u32 WAIT_EARLY_SECONDS = 50;
constexpr u32 WAIT_LATE_SECONDS = 30;
constexpr u32 WAIT_EARLY_GAME_SECONDS = 180;
constexpr u32 WAIT_REFRESH_SECONDS = 5;
constexpr u32 DROP_NOTICE_MAX_SECONDS = 40;
constexpr i32 DROP_NOTICE_FIRST_BUDGET = 1600;

// Whether the online service answered when the wait began (0), did not
// (1), or the wait ended in drops after it did not (2); a victory after 2
// is not reported.
enum OnlineLinkState : i32 { LINK_NORMAL = 0, LINK_NO_ANSWER = 1, LINK_WAIT_ENDED = 2 };
i32 Online_Link_State();
void Set_Online_Link_State(i32 state);

// The drop notice's frame budget: n when 0 < n < 40 s of frames, else 40 s.
void DropWait_SetBudget(i32 frames);
i32 DropWait_Budget();

Control* Create_Disconnect_Wait_Panel(i32 argument);
i32 Flush_Disconnect_Wait_Panel();
i32 DisconnectWait_Init(Control* board);
i32 DisconnectWait_Refresh(Control* board);
i32 WaitDialog_OnTimer();
Control* Create_Drop_Notice_Panel(i32 argument);
i32 WaitDialog2_OnTimer();

// The rows of panels 70 and 77, the result report of a network leave, the
// vote's hooks into the teams and the service's into the screens.
void Install_Net_End();
