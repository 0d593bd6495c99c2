// The demo's map: a world-1 valley of ground tiles with a line of boulders,
// a raised plateau and a slope section, its title, briefing and a message,
// two player starts, preset units of two teams and neutral ones, and the
// map's own team set-up. The valley (1536 x 1536 pixels) is larger than an
// 800 x 600 battle view both ways.
#pragma once

#include <string>

#include "tools/map_writer.h"

// Beside the installation's packs.
inline constexpr const char DEMO_MAP_FOLDER[] = "Map";
inline constexpr const char DEMO_MAP[] = "Map/DEMO.MAP";
constexpr int DEMO_MAP_COLUMNS = 24;
constexpr int DEMO_MAP_ROWS = 48;

mapfile::MapFile Demo_Map_File();
std::string Demo_Map();
