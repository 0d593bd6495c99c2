// The demo's selection-marker bars: a frame for each share of points left,
// full in the first frame and empty in the last, as the marker draws them.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_art.h"

constexpr int DEMO_BAR_WIDTH = 32;
constexpr int DEMO_BAR_HEIGHT = 4;
constexpr int DEMO_BAR_FRAMES = 5;

// Frame f of a bar filled in the colour: a dark frame around a fill that
// loses a quarter of its length with each frame.
DemoFrame Demo_Bar_Frame(int frame, int red, int green, int blue);
// The sprite set of all the bar's frames.
std::string Demo_Bar_Set(int red, int green, int blue);
