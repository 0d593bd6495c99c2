// The demo installation's own pictures, drawn procedurally in whole
// integers so that every run gives the same pixels: a walking soldier
// (5-5-5 colours), a waving banner (palette indexes) and an animated arrow
// cursor (4-4-4 colours with graded opacity). Frames are width x height
// writer pixels, top row first (HMX_CLEAR where transparent).
#pragma once

#include <cstdint>
#include <vector>

using DemoFrame = std::vector<std::int32_t>;

// The palette: index 0 is the transparent marker, 1..127 eight ramps of 16
// shades (grey, red, gold, brown, green, blue, purple, cyan), 128..255 a
// grey ramp. 0xRRGGBB.
std::uint32_t Demo_Palette_Colour(int index);
// The first index of a ramp the art uses; shades 0 (dark) to 15 (bright)
// follow.
enum DemoRamp : int {
    RAMP_RED = 16,
    RAMP_GOLD = 32,
    RAMP_BROWN = 48,
};

// The soldier: four poses of a walk; the set's six frames are the poses
// 0, 1, 2, 3 and then frames naming poses 2 and 1 again (aliases).
constexpr int DEMO_UNIT_WIDTH = 32;
constexpr int DEMO_UNIT_HEIGHT = 48;
constexpr int DEMO_UNIT_POSES = 4;
constexpr int DEMO_UNIT_FRAMES = 6;
int Demo_Unit_Pose_Of(int frame);
// The tunic's colour and its lit edge, which tell the demo's unit kinds apart.
struct DemoTunic {
    int red, green, blue;
    int litRed, litGreen, litBlue;
};
constexpr DemoTunic DEMO_TUNIC{45, 95, 205, 90, 140, 235};
// Pixels are Hmx_Pixel (31, 5-5-5 colour word).
DemoFrame Demo_Unit_Pose(int pose, DemoTunic tunic = DEMO_TUNIC);

// The banner: a flag on a pole in four phases of a wave; palette indexes.
constexpr int DEMO_BANNER_WIDTH = 40;
constexpr int DEMO_BANNER_HEIGHT = 32;
constexpr int DEMO_BANNER_FRAMES = 4;
DemoFrame Demo_Banner_Frame(int phase);

// The cursor: an arrow with a black outline and a translucent shadow whose
// body colour pulses over four frames. Pixels are Hmx_Pixel (shade, 4-4-4
// colour word): shade 31 for the arrow and its outline, less for the
// shadow. The pointer's position is the arrow's tip, (hot x, hot y).
constexpr int DEMO_CURSOR_WIDTH = 16;
constexpr int DEMO_CURSOR_HEIGHT = 22;
constexpr int DEMO_CURSOR_FRAMES = 4;
constexpr int DEMO_CURSOR_HOT_X = 1;
constexpr int DEMO_CURSOR_HOT_Y = 1;
constexpr int DEMO_CURSOR_SHADOW_SHADE = 12;
DemoFrame Demo_Cursor_Frame(int frame);

// Colour words from 8-bit components.
std::uint16_t Demo_Colour_555(int red, int green, int blue);
std::uint16_t Demo_Colour_444(int red, int green, int blue);
