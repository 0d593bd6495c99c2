// The production part of the demo's scripted orders: each camp's command
// centre queues three of its tribe's workers and cancels one of them, then
// places its tribe's first producer and a housing.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// The command centres' instance indexes in the demo battle: the west camp's
// worker and fighter, the east camp's, then the two centres.
constexpr int DEMO_WEST_CENTRE_INDEX = 4;
constexpr int DEMO_EAST_CENTRE_INDEX = 5;
// The tick the first centre's first item is queued on.
constexpr int DEMO_PRODUCTION_TICK = 100;
// The tick the west centre places its first producer on, and its housing
// once the producer stands (a centre builds one structure at a time); the
// east camp's one tick after each.
constexpr int DEMO_PLACE_TICK = 200;
constexpr int DEMO_HOUSING_TICK = 820;
// The housings are sold half built. Their instance indexes are the ones the
// battle hands out after the map's units, the trained workers and the
// producers: nothing falls before, and the demo battle's tests hold them.
constexpr int DEMO_SALE_TICK = DEMO_HOUSING_TICK + 296;
constexpr int DEMO_HOUSING_INDEXES[2] = {38, 39};
// The spell casters the west centre trains after the sale, in the order of
// Demo_Casters(), take freed indexes: the demo battle's tests hold these.
constexpr int DEMO_CASTER_INDEXES[4] = {35, 47, 42, 48};

std::vector<Cmd> Demo_Production_Orders();
