// The gathering part of the demo's scripted orders: in each camp the map's
// worker mines ore, the first worker the centre trains works the camp's
// village and delivers its food now and then, and the second draws ki.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// The instance indexes of the demo battle's sites: the neutral team's units
// follow the camps' units and the fighting groups, each camp's KI site, ORE
// site and village in that order.
constexpr int DEMO_WEST_KI_SITE_INDEX = 26;
constexpr int DEMO_WEST_ORE_SITE_INDEX = 27;
constexpr int DEMO_WEST_VILLAGE_INDEX = 28;
constexpr int DEMO_EAST_KI_SITE_INDEX = 29;
constexpr int DEMO_EAST_ORE_SITE_INDEX = 30;
constexpr int DEMO_EAST_VILLAGE_INDEX = 31;
// The camps' workers: the map's, then the two the centres train, by the
// indexes the battle hands out to them.
constexpr int DEMO_WEST_WORKERS[3] = {0, 34, 36};
constexpr int DEMO_EAST_WORKERS[3] = {2, 37, 38};
// The ticks the trained workers are there by.
constexpr int DEMO_FIRST_TRAINED_TICK = 720;
constexpr int DEMO_SECOND_TRAINED_TICK = 1320;

std::vector<Cmd> Demo_Gather_Orders();
