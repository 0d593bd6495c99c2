// The end of a run: how many units each team has left, and what is left of
// the dead: units still in the instance table and bullets still there.
#pragma once

#include <cstdio>

// One line "team T: N live units" for each team of the battle, in team
// order, then "left: D dead units, B bullets".
void Print_Live_Units(std::FILE* out);
