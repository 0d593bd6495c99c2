// The production part of the demo's scripted orders: each camp's command
// centre queues three of its tribe's workers and cancels one of them, then
// places its tribe's first producer.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// The command centres' instance indexes in the demo battle: the west camp's
// worker and fighter, the east camp's, then the two centres.
constexpr int DEMO_WEST_CENTRE_INDEX = 4;
constexpr int DEMO_EAST_CENTRE_INDEX = 5;
// The tick the first centre's first item is queued on.
constexpr int DEMO_PRODUCTION_TICK = 100;
// The tick the west centre places its first producer on; the east camp's
// one tick after.
constexpr int DEMO_PLACE_TICK = 200;
// The spell casters the west centre trains late in the battle, in the order
// of Demo_Casters(), take freed indexes: the script orders them by these.
constexpr int DEMO_CASTER_INDEXES[4] = {54, 50, 49, 40};

std::vector<Cmd> Demo_Production_Orders();

// One scripted order: its code for `unit` (an instance index), carried out
// on `tick` with the given delivery; the caller fills its parameters.
Cmd Demo_Order(int tick, u8 delivery, int unit, i32 code);
