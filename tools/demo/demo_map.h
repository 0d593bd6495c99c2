// The demo's map: a world-1 valley of ground tiles with a line of boulders,
// a raised plateau and a slope section, its title, briefing and a message,
// two player starts, preset units of two teams and neutral ones, two
// facing groups of fighters of the two teams, and the map's own team set-up. The valley (1536 x
// 1536 pixels) is larger than an 800 x 600 battle view both ways.
#pragma once

#include <string>

#include "tools/formats/map_writer.h"

// Beside the installation's packs.
inline constexpr const char DEMO_MAP_FOLDER[] = "Map";
inline constexpr const char DEMO_MAP[] = "Map/DEMO.MAP";
constexpr int DEMO_MAP_COLUMNS = 24;
constexpr int DEMO_MAP_ROWS = 48;

// The fighting groups: DEMO_GROUP_SIZE fighters of each of teams 0 and 1,
// placed after the map's other units, the first team's group first.
constexpr int DEMO_GROUP_SIZE = 8;
constexpr int DEMO_MAP_OTHER_UNITS = 16;
// Each camp's two more workers, placed after the fighting groups, the west
// camp's first.
constexpr int DEMO_LATE_WORKERS = 4;

// The valley's flat ground, its definition varying in blocks of 4 x 8
// cells, and a boulder that blocks its cell.
mapfile::Tile Demo_Ground_Tile(int column, int row);
mapfile::Tile Demo_Boulder_Tile();

mapfile::MapFile Demo_Map_File();
std::string Demo_Map();
