// The demo's unit and structure rows: every kind starts from the same
// walking, one-population, twenty-second row with its tribe's shadow and
// selector, and changes what it needs.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"

// The class bit of every demo kind, which the fighters' weapons aim at.
constexpr int DEMO_GROUND_CLASS = 0x1;
// The class of the demo's workers and the fighters computer teams train:
// foot soldiers, which neither block paths nor heal by themselves; a
// computer team sends such workers to resource sites and such fighters in
// its attack waves.
constexpr int DEMO_FOOT_CLASS = 0x2;

DefRow Demo_Unit(std::int32_t id, const std::string& name, const DemoTribe& t, int hp, int cost);
// A structure standing where it is placed; population gives room.
DefRow Demo_Structure(std::int32_t id, const std::string& name, const DemoTribe& t, int hp,
                      int cost, int population);
