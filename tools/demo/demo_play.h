// The demo's battle for a player (scripts/play): the demo valley with team 0,
// the player's, at its west camp (a build centre, two workers and a block of
// fighters in the first view) and a smaller team 1 of two shooters just
// south of them, on open ground the fighters reach without passing the
// boulders, which PLAY.ORD alone moves: they patrol, then come for the camp.
// Team 1 has no structure, so the battle is won once its fighters are down.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "tools/formats/map_writer.h"

inline constexpr const char DEMO_PLAY_MAP[] = "Map/PLAY.MAP";
inline constexpr const char DEMO_PLAY_ORDERS[] = "PLAY.ORD";

// The units in their instance order: the player's centre, its two workers
// and its fighters, then the enemy's fighters.
constexpr int PLAY_CENTRE = 0;
constexpr int PLAY_FIRST_WORKER = 1;
constexpr int PLAY_WORKERS = 2;
constexpr int PLAY_FIRST_FIGHTER = PLAY_FIRST_WORKER + PLAY_WORKERS;
constexpr int PLAY_FIGHTERS = 8;
constexpr int PLAY_FIRST_ENEMY = PLAY_FIRST_FIGHTER + PLAY_FIGHTERS;
constexpr int PLAY_ENEMIES = 2;

// The player's fighters stand in two rows of four inside this map (and, at
// the start, screen) rectangle west of the boulders, the first worker at
// its point.
constexpr int PLAY_FIGHTERS_LEFT = 256;
constexpr int PLAY_FIGHTERS_TOP = 232;
constexpr int PLAY_FIGHTER_GAP_X = 48;
constexpr int PLAY_FIGHTER_GAP_Y = 64;
constexpr int PLAY_WORKER_X = 192;
constexpr int PLAY_WORKER_Y = 224;
// The enemy's start on the sand below the fighters, west of the boulders.
constexpr int PLAY_ENEMY_X = 320;
constexpr int PLAY_ENEMY_Y = 376;
// The enemy comes for the camp after this tick.
constexpr int PLAY_ATTACK_TICK = 480;

mapfile::MapFile Demo_Play_Map_File();
std::string Demo_Play_Map();
std::vector<Cmd> Demo_Play_Orders();
