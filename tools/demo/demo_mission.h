// The demo's mission (MISSION.MAP): the demo valley with a script. At the
// first tick the computer player of team 1 starts, a countdown of 300 units
// (two seconds each) starts, the east camp is marked and a message tells
// team 0 what to do. A guard of three fighters stands by team 1's command
// centre in the east camp and rallies to it when it is hit; two gunships of
// team 1 wait in the air in the north field and land on team 0's fighters
// (a landing attack) once they enter the east camp. Team 0 gets two
// fighters from the west camp, sent to the east camp, when fewer than eight
// of its nine fighters are left (its centre counts with them, one more),
// and a gift of ki after five minutes; a script variable counts the
// fighters it loses. Destroying team 1's command centre in the east camp
// wins; the countdown's end loses. MISSION.ORD sends team 0's fighters at
// that centre: they lose two to the guard, and the reinforcements come.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "tools/formats/map_writer.h"

inline constexpr const char DEMO_MISSION_MAP[] = "Map/MISSION.MAP";
inline constexpr const char DEMO_MISSION_ORDERS[] = "MISSION.ORD";

// The map's locations and its message.
constexpr int MISSION_WEST_CAMP = 1;
constexpr int MISSION_EAST_CAMP = 2;
constexpr int MISSION_NORTH_FIELD = 3;
constexpr int MISSION_MESSAGE = 2;

// The countdown, in units of 60 ticks, and what the script gives.
constexpr int MISSION_COUNTDOWN = 300;
constexpr int MISSION_TICKS_PER_COUNT = 60;
constexpr int MISSION_REINFORCEMENTS = 2;
constexpr int MISSION_REINFORCE_BELOW = 8;  // fighters of team 0
constexpr int MISSION_GIFT_SECONDS = 300;
constexpr int MISSION_GIFT_KI = 500;
constexpr int MISSION_LOSS_VARIABLE = 0;
constexpr int MISSION_GUNSHIPS = 2;

mapfile::MapFile Demo_Mission_Map_File();
std::string Demo_Mission_Map();
std::vector<Cmd> Demo_Mission_Orders();
