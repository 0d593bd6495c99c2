// The demo's second map, for a skirmish: a small generated field of three
// starts and the neutral one, made to be played on its own settings too:
// start 0 a player start, start 1 a computer's, start 2 a player start,
// starts 0 and 2 on one team against start 1, each of another nation.
#pragma once

#include <string>

#include "tools/formats/map_writer.h"

inline constexpr const char DEMO_FIELD_MAP[] = "Map/FIELD.MAP";
constexpr int DEMO_FIELD_COLUMNS = 32;
constexpr int DEMO_FIELD_ROWS = 64;
constexpr int DEMO_FIELD_STARTS = 3;  // and the neutral one after them

mapfile::MapFile Demo_Field_Map_File();
std::string Demo_Field_Map();
