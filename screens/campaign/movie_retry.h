// The prompts that offer to try a campaign movie again when its file cannot
// be found under code page 949: screen 93 for the opening movie, screen 94
// for a campaign's ending movie. OK plays it again; close and cancel go on
// without it.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_MOVIE_RETRY_END = 94;

constexpr u16 ID_RETRY_PROMPT = 1396;
constexpr u16 ID_RETRY_CLOSE = 1002;
constexpr u16 ID_RETRY_CANCEL = 1072;
constexpr u16 ID_RETRY_OK = 1000;

// The prompt's message for a campaign: 0 and 1, 2 and 3, 4 and 5 have one
// each; any other value the general one.
constexpr i32 TEXT_RETRY_GENERAL = 28240;
constexpr i32 TEXT_RETRY_CAMPAIGNS_0_1 = 28241;
constexpr i32 TEXT_RETRY_CAMPAIGNS_2_3 = 28242;
constexpr i32 TEXT_RETRY_CAMPAIGNS_4_5 = 28243;
i32 Movie_Retry_Text(i32 campaign);

// The arguments are not used.
Control* Create_Movie_Retry_Panel(i32 argument);
Control* Create_Movie_Retry2_Panel(i32 argument);
// Then the briefing (93) or the main menu (94); the same prompt again when
// OK finds the movie still missing. 1.
i32 Flush_Movie_Retry_Panel();
i32 Flush_Movie_Retry2_Panel();
