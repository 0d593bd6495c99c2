// What the briefing and the objectives page share: the window of the side
// frame, opening the board with its text and speech, and closing it.
#pragma once

#include "platform/types.h"

class Control;

// Where the two pages differ: the heading and the list with its scroll
// arrows.
struct BriefingPage {
    const char* heading;
    i32 headingX, headingY;
    i32 listY, listH;
    i32 upY, downY;
};

// Declares the page's window in the side frame, builds the board (its list
// filled with the campaign settings' briefing text), marks the front end as
// showing a briefing, binds the hot keys and starts speech `speechId`. Null
// when the board is refused.
Control* Open_Briefing_Board(const BriefingPage& page, i32 speechId);
// Stops the page's speech, clears the front-end mode values and closes the
// board; its result.
i32 Close_Briefing_Board();
