// Installing the campaign: its words in every saved game and the battle's
// view of the mission played (torv-sim and the game), and its two screens
// (the game).
#pragma once

#include "platform/types.h"

void Install_Campaign_State();
void Install_Campaign();

// After a won campaign mission the profile keeps the progress, saved at
// once. Always 1.
i32 Save_Campaign_Progress(i32 unused);
