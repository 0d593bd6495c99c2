// The score screen (78): one row per team of the finished battle with its
// player's name, four statistics with bars against the best team and a
// total, on five tabs; back ends it and the front end goes on.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_SCORE = 78;

// Control ids of the board.
constexpr u16 ID_SCORE_PAGE = 1411;
constexpr u16 ID_SCORE_LIST = 1396;
constexpr u16 ID_SCORE_HEADER = 1;
constexpr u16 ID_SCORE_TAB_BAR = 1;
constexpr u16 ID_SCORE_EXIT = 1009;
constexpr u16 ID_SCORE_BACK = 1002;
constexpr u16 ID_SCORE_TAB_UNITS = 1426;
constexpr u16 ID_SCORE_TAB_HERO = 1427;
constexpr u16 ID_SCORE_TAB_STRUCTURE = 1428;
// Team row r has id r + 2.
constexpr u16 ID_SCORE_FIRST_ROW = 2;
constexpr i32 SCORE_ROW_MAX = 8;
// The longest bar, of the best team in a column.
constexpr i32 SCORE_BAR_FULL = 84;

// The argument is not used; null when the table holds no rows to show.
Control* Create_Score_Panel(i32 argument);
// A tab chosen builds the screen again on it; anything else ends it. 1.
i32 Flush_Score_Panel();

// Registers screen 78 and gives the shell the pending row count.
void Install_ScoreScreen();
