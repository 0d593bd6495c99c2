// The texts of a network battle's end: the waiting screen for a lost
// machine and its drop notice. The other texts of those panels (the
// drop reasons, the game-over titles) come with the battle's own lists;
// the notice's background is the menu art's "MMnBck".
#pragma once

#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// Sorted by number.
const std::vector<DemoText>& Demo_Net_End_Texts();
