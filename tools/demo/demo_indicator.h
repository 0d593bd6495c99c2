// The demo's minimap indicator "xindi000": a small white ring that widens
// over a few frames; the minimap tints it and cycles the frames to blink.
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_INDICATOR_SHAPE[] = "xindi000.SHP";
inline constexpr const char DEMO_INDICATOR_SET[] = "XINDI.HMX";
constexpr int DEMO_INDICATOR_SIZE = 12;
constexpr int DEMO_INDICATOR_FRAMES = 4;

// The shape file and its set, loose beside the packs: the minimap loads it
// at start-up, when no pack of the game is open.
std::vector<std::pair<std::string, std::string>> Demo_Indicator_Files();
