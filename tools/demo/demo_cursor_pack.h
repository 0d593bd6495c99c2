// The game cursor's shapes in the demo's cursor pack, drawn plainly: an
// arrow, placement brackets, a target ring, a sword, a move cross, a plain
// arrow for outside the view, an hourglass of four frames, an enemy
// crosshair and a neutral ring. Light grey and white, so that the tints of
// the sprite cursor show.
#pragma once

#include <string>
#include <utility>
#include <vector>

constexpr int DEMO_GAME_CURSOR_SIZE = 24;
constexpr int DEMO_WAIT_CURSOR_FRAMES = 4;

// name.SHP and name.HMX of each shape.
std::vector<std::pair<std::string, std::string>> Demo_Game_Cursor_Files();
