// The demo's fog pieces: the "fog" shape over a set of 55 frames of 32 x 32
// pixels, black where a block was never seen and a dither where it is
// explored, shading off towards the corners in sight.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_FOG_SHAPE[] = "fog.SHP";
inline constexpr const char DEMO_FOG_SET[] = "FOG.HMX";
constexpr int DEMO_FOG_FRAMES = 55;

// The shape file and its set, loose beside the packs: the fog shape is
// loaded at start-up, when no pack of the game is open.
std::vector<std::pair<std::string, std::string>> Demo_Fog_Files();
