// The end of a run: how many units each team has left.
#pragma once

#include <cstdio>

// One line "team T: N live units" for each team of the battle, in team
// order.
void Print_Live_Units(std::FILE* out);
