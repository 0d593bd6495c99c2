// The workers' part of the demo's scripted orders: in each camp the map's
// first worker mines ore, the second draws ki, and the third places and
// builds the camp's housing, then works the camp's village and delivers its
// food now and then.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// The instance indexes of the demo battle's sites: the neutral team's units
// follow the camps' units, the fighting groups and the camps' later
// workers; each camp's KI site, ORE site and village in that order.
constexpr int DEMO_WEST_KI_SITE_INDEX = 30;
constexpr int DEMO_WEST_ORE_SITE_INDEX = 31;
constexpr int DEMO_WEST_VILLAGE_INDEX = 32;
constexpr int DEMO_EAST_KI_SITE_INDEX = 33;
constexpr int DEMO_EAST_ORE_SITE_INDEX = 34;
constexpr int DEMO_EAST_VILLAGE_INDEX = 35;
// Each camp's three workers on the map, by the indexes the battle hands out
// to them: the one placed with the camp's fighter, then the two placed
// after the fighting groups. The ore miner, the ki drawer, the builder.
constexpr int DEMO_WEST_WORKERS[3] = {0, 22, 23};
constexpr int DEMO_EAST_WORKERS[3] = {2, 24, 25};
// The tick each camp's builder is sent to place the housing, and where.
constexpr int DEMO_HOUSING_TICK = 30;
struct DemoHousingSpot {
    i16 x, y;
};
constexpr DemoHousingSpot DEMO_HOUSING_SPOTS[2] = {{96, 160}, {896, 512}};
// The housings stand by this tick: the builders' deliveries begin after it.
constexpr int DEMO_HOUSING_BUILT_TICK = 900;

std::vector<Cmd> Demo_Gather_Orders();
