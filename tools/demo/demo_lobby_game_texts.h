// The texts of the lobby's game actions and password prompts: the general
// failure of a join or host, the prompt's label and a refused channel.
#pragma once

#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// Sorted by number.
const std::vector<DemoText>& Demo_Lobby_Game_Texts();
