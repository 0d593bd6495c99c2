// The messages of a network battle: the network delay's levels, the pause,
// a lost connection and a machine dropped from the game.
#pragma once

#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// Sorted by number.
const std::vector<DemoText>& Demo_Net_Texts();
