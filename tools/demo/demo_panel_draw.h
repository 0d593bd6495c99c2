// Drawing helpers of the demo's panel and menu art: palette indexes of the
// demo palette's ramps, a tiny pixel font, bevelled frames and paletted
// sprite sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"

// Palette indexes of the demo palette: the grey ramp 128..255 (value / 2)
// and the coloured ramps of 16 shades.
int Panel_Grey(int value);
int Panel_Shade(int ramp, int shade);
constexpr int PANEL_RAMP_WHITE = 0, PANEL_RAMP_GREEN = 64, PANEL_RAMP_BLUE = 80,
              PANEL_RAMP_PURPLE = 96, PANEL_RAMP_CYAN = 112;

int Panel_Text_Width(const std::string& text, int scale);
void Panel_Text(Canvas& c, int x, int y, const std::string& text, int scale, std::int32_t colour);
void Panel_Centred_Text(Canvas& c, int width, int y, const std::string& text, int scale,
                        std::int32_t colour);
void Panel_Frame(Canvas& c, int x0, int y0, int x1, int y1, int thickness, std::int32_t light,
                 std::int32_t dark);
// A set of paletted frames that names the panel palette.
std::string Panel_Paletted_Set(int width, int height, const std::vector<DemoFrame>& frames);
// The demo palette as a palette file.
std::string Panel_Palette();
