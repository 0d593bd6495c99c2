// The demo's fight for torv-sim: every unit with a weapon of the two
// playing teams is ordered to attack the other team's units one after the
// other, so that the battle runs until one team has nothing left.
#pragma once

#include <vector>

#include "core/object/cmd.h"

inline constexpr const char DEMO_FIGHT_ORDERS[] = "FIGHT.ORD";
// Long enough for the fight to end.
constexpr int DEMO_FIGHT_TICKS = 5000;

std::vector<Cmd> Demo_Fight_Orders();
