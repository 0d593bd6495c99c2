// The messages of the campaign's screens (briefing heading, movie retry
// prompts) and of the load, save and options screens.
#pragma once

#include <vector>

#include "tools/demo/demo_skirmish_texts.h"

// Sorted by number; none is longer than the 34 bytes a row shows.
const std::vector<DemoText>& Demo_Front_End_Texts();
