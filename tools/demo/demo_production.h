// The production part of the demo's scripted orders: each camp's command
// centre queues three of its tribe's workers and cancels one of them.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// The command centres' instance indexes in the demo battle: the west camp's
// worker and fighter, the east camp's, then the two centres.
constexpr int DEMO_WEST_CENTRE_INDEX = 4;
constexpr int DEMO_EAST_CENTRE_INDEX = 5;
// The tick the first centre's first item is queued on.
constexpr int DEMO_PRODUCTION_TICK = 100;

std::vector<Cmd> Demo_Production_Orders();
