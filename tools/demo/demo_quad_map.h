// The demo's four-player skirmish map: a generated field with a start in
// each corner and the neutral start in its middle, where a player meets
// three computer players (each a team of its own), the three tribes and
// the first again.
#pragma once

#include <string>

#include "tools/formats/map_writer.h"

inline constexpr const char DEMO_QUAD_MAP[] = "Map/QUAD.MAP";
constexpr int DEMO_QUAD_COLUMNS = 40;
constexpr int DEMO_QUAD_ROWS = 80;
constexpr int DEMO_QUAD_STARTS = 4;  // and the neutral one after them

mapfile::MapFile Demo_Quad_Map_File();
std::string Demo_Quad_Map();
