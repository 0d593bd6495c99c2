// The front end after a campaign battle: the objectives page of a won
// mission (code page 949), the campaign's ending movie, and the screen the
// campaign goes on with.
#pragma once

#include "platform/types.h"

constexpr i32 CODE_PAGE_KOREAN = 949;
constexpr i32 SCREEN_MISSION_OBJECTIVES = 87;

// The mission whose ending movie the front end played last, for the retry
// prompt; -1 before any.
extern i32 EndingMovieCampaign;
extern i32 EndingMovieMission;

// After a battle that raised the continue flag: shows the objectives page
// when it is due, plays the ending movie of a finished campaign and gives
// the screen to open next (the ending movie's retry prompt when it cannot
// be found under code page 949); the flag is lowered. 0 when no campaign
// continues.
i32 Continue_Campaign();

// A won campaign battle raises the profile's progress of the mission played
// and saves the profile, once per battle. Always 1.
i32 Save_Campaign_Progress(i32 unused);
