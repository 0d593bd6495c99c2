// The demo's map for four players of a network game: a small field of the
// demo valley's ground where two alliances of two teams stand around its
// middle, each team a group of fighters of its own, and the orders each
// team's player gives in such a game (in one file, each order carrying its
// team), which end the battle in a few thousand ticks: the west alliance,
// a fighter stronger, wins.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "tools/formats/map_writer.h"

inline constexpr const char DEMO_NET4_MAP[] = "Map/NET4.MAP";
inline constexpr const char DEMO_NET4_ORDERS[] = "NET4.ORD";
// The set-up message of a loopback game of four on the map: machine k (its
// player id 101 + k, named for its slot by torv-sim) at 127.0.4.(k + 1).
inline constexpr const char DEMO_NET4_SETUP[] = "NET4.SET";
constexpr int DEMO_NET4_TEAMS = 4;
constexpr int DEMO_NET4_COLUMNS = 16;
constexpr int DEMO_NET4_ROWS = 32;
// Fighters of each team, in team order; the map's units take the instance
// indexes in this order.
constexpr int DEMO_NET4_FIGHTERS[DEMO_NET4_TEAMS] = {5, 5, 4, 4};
// Each team's alliance: teams 0 and 1 the west, 2 and 3 the east.
constexpr int DEMO_NET4_ALLIANCE[DEMO_NET4_TEAMS] = {1, 1, 2, 2};
// The orders' last tick; the battle is decided before it.
constexpr int DEMO_NET4_TICKS = 3000;

// The fastest speed (34 frames a second) and the shortest network delay.
constexpr u32 DEMO_NET4_SPEED = 200;
constexpr u32 DEMO_NET4_LATENCY = 0;
constexpr u32 DEMO_NET4_STAMP = 0x4E455434;

mapfile::MapFile Demo_Net4_Map_File();
std::string Demo_Net4_Map();
// Every team's orders, by tick: now and then a team's fighters all attack
// one of the other alliance's fighters, the next in turn.
std::vector<Cmd> Demo_Net4_Orders();
// The whole type-1 message of a game of the given humans, machine k known
// to the others at address[k] (dotted IPv4): stamp, speed and latency as
// given.
std::string Demo_Net_Setup(const std::vector<std::string>& address, u32 stamp, u32 speed,
                           u32 latency);
std::string Demo_Net4_Setup();
