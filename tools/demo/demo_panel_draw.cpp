/*
 * Turns grey levels and ramp shades into palette indexes, draws text and bevelled frames on a
 * Canvas as filled rectangles, and packs frames or the palette into strings. The drawing calls
 * take a ready colour, so a caller gets an index from Panel_Grey or Panel_Shade first and passes
 * it on. Centred text goes through the width calculation and then the plain text routine, so the
 * two must agree on the character advance.
 */
#include "tools/demo/demo_panel_draw.h"

#include <algorithm>
#include <array>
#include <map>

#include "tools/demo/demo_panel_art.h"
#include "tools/formats/clm_writer.h"

namespace {

// A 3 x 5 pixel font of the capitals and digits, rows top first, bit 2 the
// left column.
const std::map<char, std::array<std::uint8_t, 5>>& Panel_Tiny_Font() {
    static const std::map<char, std::array<std::uint8_t, 5>> font = {
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
        {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
        {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
        {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
        {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
        {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}},
        {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}}, {'K', {5, 5, 6, 5, 5}},
        {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
        {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}},
        {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
        {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}},
        {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
        {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    };
    return font;
}

}  // namespace

// The clamp and the halving keep the result in 128..255. Two neighbouring values share an index:
// 200 and 201 both give 228.
int Panel_Grey(int value) {
    return 128 + std::clamp(value, 0, 254) / 2;
}
// Shade 0 is raised to 1, so the ramp's first index is not returned: ramp 80 with shade 0 gives
// 81, with shade 20 it gives 95.
int Panel_Shade(int ramp, int shade) {
    return ramp + std::clamp(shade, 1, 15);
}

// A character takes three columns and a gap, and the gap after the last one is taken off: three
// characters at scale 2 give 3 * 8 - 2 = 22. Empty text needs its own case, or the width would be
// -scale.
int Panel_Text_Width(const std::string& text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

void Panel_Text(Canvas& c, int x, int y, const std::string& text, int scale, std::int32_t colour) {
    for (char ch : text) {
        auto glyph = Panel_Tiny_Font().find(ch);
        // A character without a glyph, such as a space or a small letter, draws nothing but still
        // advances x. The rectangles include both corners, hence the scale - 1.
        if (glyph != Panel_Tiny_Font().end())
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (glyph->second[row] >> (2 - col) & 1)
                        c.rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                               y + row * scale + scale - 1, colour);
        x += 4 * scale;
    }
}

void Panel_Centred_Text(Canvas& c, int width, int y, const std::string& text, int scale,
                        std::int32_t colour) {
    // Centres between column 0 and width. Text wider than that starts left of column 0.
    Panel_Text(c, (width - Panel_Text_Width(text, scale)) / 2, y, text, scale, colour);
}

void Panel_Frame(Canvas& c, int x0, int y0, int x1, int y1, int thickness, std::int32_t light,
                 std::int32_t dark) {
    // Ring t lies t pixels inside the outer edge. The dark sides are drawn last, so they own the
    // top right and bottom left corners they share with the light ones.
    for (int t = 0; t < thickness; ++t) {
        c.rect(x0 + t, y0 + t, x1 - t, y0 + t, light);
        c.rect(x0 + t, y0 + t, x0 + t, y1 - t, light);
        c.rect(x0 + t, y1 - t, x1 - t, y1 - t, dark);
        c.rect(x1 - t, y0 + t, x1 - t, y1 - t, dark);
    }
}

std::string Panel_Paletted_Set(int width, int height, const std::vector<DemoFrame>& frames) {
    HmxWriter set(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                  HMX_FLAGS_PALETTED, DEMO_PANEL_PALETTE);
    for (const DemoFrame& f : frames) set.frame(f);
    return set.str();
}

std::string Panel_Palette() {
    ClmWriter clm;
    clm.fill(Demo_Palette_Colour);
    return clm.build().str();
}
