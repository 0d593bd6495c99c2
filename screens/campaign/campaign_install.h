// Installing the campaign: its words in every saved game and the battle's
// view of the mission played (torv-sim and the game), and its two screens
// (the game).
#pragma once

#include "platform/types.h"

void Install_Campaign_State();
void Install_Campaign();
