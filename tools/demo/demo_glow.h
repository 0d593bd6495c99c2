// The demo's glow image: the sprite set the special weapons' blade bands are
// textured with, one soft white spot fading to transparent at its rim.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_GLOW_SET[] = "GLOW2.HMX";
constexpr int DEMO_GLOW_SIZE = 32;

// The set, loose beside the packs: the game finds it whichever of its
// resource packs are open while the definitions load.
std::vector<std::pair<std::string, std::string>> Demo_Glow_Files();
