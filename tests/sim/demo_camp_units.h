// The demo camps' first units by their instance indexes.
#pragma once

#include "platform/types.h"

constexpr i32 WEST_WORKER = 0;  // GOBLIN, team 0
constexpr i32 WEST_FIGHTER = 1;
constexpr i32 EAST_WORKER = 2;  // MASON, team 1
constexpr i32 EAST_FIGHTER = 3;
