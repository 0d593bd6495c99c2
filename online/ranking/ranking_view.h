// The ranking view in the lobby window's lower area: one page of ten ranks
// of the player or the guild ladder by one of three criteria, with paging,
// jumps to the top, to the player's own position and, through its search
// line, to a typed name's. Nothing beyond the page shown is kept: every
// change asks the service again.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

// Control ids of the view.
constexpr u16 ID_RANKING_VIEW = 1001;
constexpr u16 ID_RANKING_PREVIOUS = 1098;
constexpr u16 ID_RANKING_NEXT = 1099;
constexpr u16 ID_RANKING_KINDS = 1210;
constexpr u16 ID_RANKING_LADDERS = 1211;
constexpr u16 ID_RANKING_LIST = 1213;
constexpr u16 ID_RANKING_SEARCH = 1220;
constexpr u16 ID_RANKING_RANGE = 1240;
constexpr u16 ID_RANKING_KIND_0 = 1252;
constexpr u16 ID_RANKING_KIND_1 = 1253;
constexpr u16 ID_RANKING_KIND_2 = 1254;
constexpr u16 ID_RANKING_PLAYERS = 1255;
constexpr u16 ID_RANKING_GUILDS = 1256;
constexpr u16 ID_RANKING_TOP = 1257;
constexpr u16 ID_RANKING_OWN = 1258;

constexpr i32 RANKING_TAB_PLAYERS = 0;
constexpr i32 RANKING_TAB_GUILDS = 1;
// The paging keeps the first rank in 1..RANKING_LAST_FIRST_RANK.
constexpr i32 RANKING_LAST_FIRST_RANK = 999991;
constexpr i32 RANKING_PAGE_SIZE = 10;

// The cells of a row of RankingRows.
enum RankingCell : i32 {
    CELL_RANK = 0,
    CELL_NAME = 1,
    CELL_SECOND = 2,
    CELL_WINS = 3,
    CELL_LOSSES = 4,
    CELL_DRAWS = 5,
    CELL_RATE = 6,
    CELL_POINTS = 7,
};

// The whole percentage of games won, computed in single precision step by
// step and truncated toward zero; 0 when there are no games.
i32 Ranking_Win_Rate(i64 wins, i64 losses, i64 draws);

// One page request at RankingFirstRank: 1 with RankingRows and
// RankingFirstRank updated, 0 with both unchanged.
i32 Ranking_FetchPage();
// Fetches the page and shows it: flag 0 builds the whole view into the
// lobby window's ranking view, flag 1 replaces only its list. 0 when the
// fetch fails or the list cannot be replaced; 1 otherwise, also when the
// window does not show the ranking view (only the page is fetched).
i32 Fill_Ranking_List(i32 rebuild);
// Callback of the view's radio buttons and buttons; 1.
i32 Ranking_OnControl(const InputEvent* event, Control* control, i32 code);
// Callback of the view's search line: the typed name's position; 0 when the
// request fails, 1 otherwise.
i32 Ranking_Search_Line_Callback(const InputEvent* event, Control* control, i32 code);

// The lobby window's ranking button builds the whole view at each switch
// to it.
void Install_Ranking_View();

// The ranking view container of the open lobby window while it shows the
// ranking view; null otherwise.
Control* Ranking_View_Container();
