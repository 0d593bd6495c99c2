#include "tools/demo/demo_art.h"

#include "tools/demo/demo_canvas.h"
#include "tools/formats/hmx_writer.h"

namespace {

// One period of a wave in sixteen steps.
constexpr int kWave[16] = {0, 1, 2, 3, 3, 3, 2, 1, 0, -1, -2, -3, -3, -3, -2, -1};

// Where in the wave the flag's column x is in a phase.
int Wave_Step(int x, int phase) {
    return ((x - 4) / 2 + 4 * phase) & 15;
}

// How far column x is lifted; the swing grows away from the pole.
int Flag_Lift(int x, int phase) {
    return kWave[Wave_Step(x, phase)] * (x - 4) / 16;
}

// The arrow's outline as a polygon, tip first, in pixels from the tip.
constexpr int kArrow[][2] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};

// Whether the centre of pixel (x, y) (tip at 0, 0) lies in the arrow: the
// even-odd rule, in doubled coordinates so that centres are whole numbers.
bool In_Arrow(int x, int y) {
    const int n = sizeof kArrow / sizeof kArrow[0];
    const long px = 2L * x + 1, py = 2L * y + 1;
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        long xi = 2L * kArrow[i][0], yi = 2L * kArrow[i][1];
        long xj = 2L * kArrow[j][0], yj = 2L * kArrow[j][1];
        if ((yi > py) == (yj > py)) continue;
        long lhs = (px - xi) * (yj - yi), rhs = (py - yi) * (xj - xi);
        if (yj > yi ? lhs < rhs : lhs > rhs) in = !in;
    }
    return in;
}

}  // namespace

std::uint16_t Demo_Colour_555(int red, int green, int blue) {
    return static_cast<std::uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

std::uint16_t Demo_Colour_444(int red, int green, int blue) {
    return static_cast<std::uint16_t>((red >> 4) << 8 | (green >> 4) << 4 | blue >> 4);
}

std::uint32_t Demo_Palette_Colour(int index) {
    if (index == 0) return 0x42564C;  // the transparent marker
    if (index >= 128) {
        std::uint32_t v = static_cast<std::uint32_t>(index - 128) * 2;
        return v << 16 | v << 8 | v;
    }
    static constexpr int kHues[8][3] = {{8, 8, 8}, {8, 2, 2}, {8, 6, 1}, {6, 4, 2},
                                        {2, 7, 2}, {2, 4, 8}, {6, 2, 8}, {2, 7, 8}};
    const int* hue = kHues[index / 16];
    int value = 30 + (index % 16) * 15;
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | static_cast<std::uint32_t>(value * hue[c] / 8);
    return rgb;
}

int Demo_Unit_Pose_Of(int frame) {
    static constexpr int kPoses[DEMO_UNIT_FRAMES] = {0, 1, 2, 3, 2, 1};
    return kPoses[frame];
}

DemoFrame Demo_Unit_Pose(int pose, DemoTunic tunic) {
    static constexpr int kStride[DEMO_UNIT_POSES] = {0, 2, 4, 6};
    static constexpr int kBob[DEMO_UNIT_POSES] = {1, 1, 0, 0};
    const int s = kStride[pose], b = kBob[pose];
    Canvas c(DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT);
    // Legs and boots first: the tunic covers the hips.
    const std::int32_t trousers = Demo_Opaque(70, 60, 50), boot = Demo_Opaque(40, 30, 25);
    c.slant(12, 29 - b, 12 - s, 43, 3, trousers);
    c.slant(17, 29 - b, 17 + s, 43, 3, trousers);
    c.rect(11 - s, 44, 14 - s, 46, boot);
    c.rect(17 + s, 44, 20 + s, 46, boot);
    // Spear behind the hand.
    c.rect(25, 6 - b, 25, 45 - b, Demo_Opaque(150, 105, 55));
    c.rect(24, 2 - b, 26, 5 - b, Demo_Opaque(210, 215, 225));
    c.put(25, 1 - b, Demo_Opaque(210, 215, 225));
    // Tunic with a lit edge, belt and buckle.
    const std::int32_t cloth = Demo_Opaque(tunic.red, tunic.green, tunic.blue);
    c.rect(10, 15 - b, 20, 29 - b, cloth);
    c.rect(11, 15 - b, 11, 29 - b, Demo_Opaque(tunic.litRed, tunic.litGreen, tunic.litBlue));
    c.rect(10, 26 - b, 20, 27 - b, Demo_Opaque(100, 65, 30));
    c.rect(18, 26 - b, 19, 27 - b, Demo_Opaque(230, 190, 60));
    // Spear arm and hand.
    c.rect(21, 17 - b, 24, 19 - b, cloth);
    c.rect(23, 20 - b, 25, 22 - b, Demo_Opaque(235, 190, 150));
    // Shield with a boss.
    c.rect(5, 16 - b, 10, 27 - b, Demo_Opaque(190, 40, 40));
    c.rect(7, 21 - b, 8, 22 - b, Demo_Opaque(230, 190, 60));
    // Head, helmet and eye.
    c.disc(15, 9 - b, 5, Demo_Opaque(235, 190, 150));
    for (int y = 4 - b; y <= 8 - b; ++y)
        for (int x = 10; x <= 20; ++x)
            if (c.get(x, y) != HMX_CLEAR) c.put(x, y, Demo_Opaque(150, 160, 185));
    c.rect(9, 8 - b, 21, 8 - b, Demo_Opaque(110, 120, 140));
    c.put(17, 10 - b, Demo_Opaque(30, 30, 40));
    c.outline(Demo_Opaque(20, 20, 28), false);
    return c.pixels();
}

DemoFrame Demo_Banner_Frame(int phase) {
    Canvas c(DEMO_BANNER_WIDTH, DEMO_BANNER_HEIGHT);
    for (int x = 4; x <= 37; ++x) {
        // Cloth turning towards the light (a quarter period ahead) is brighter.
        int shade = 9 + kWave[(Wave_Step(x, phase) + 4) & 15];
        int top = 8 + Flag_Lift(x, phase);
        c.rect(x, top, x, top + 13, RAMP_RED + shade);
        if (x % 2 == 0) c.put(x, top + 14, RAMP_GOLD + 13);
    }
    // A gold diamond riding the wave in the middle of the cloth.
    const int cx = 21, cy = 8 + Flag_Lift(21, phase) + 7;
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x)
            if ((x > cx ? x - cx : cx - x) + (y > cy ? y - cy : cy - y) <= 4)
                c.put(x, y, RAMP_GOLD + 12);
    c.rect(2, 0, 2, 31, RAMP_BROWN + 8);
    c.rect(3, 0, 3, 31, RAMP_BROWN + 12);
    c.rect(1, 0, 4, 2, RAMP_GOLD + 14);
    return c.pixels();
}

DemoFrame Demo_Cursor_Frame(int frame) {
    static constexpr int kBody[DEMO_CURSOR_FRAMES][3] = {
        {255, 215, 60}, {255, 230, 110}, {255, 245, 170}, {255, 230, 110}};
    const int* body = kBody[frame];
    Canvas c(DEMO_CURSOR_WIDTH, DEMO_CURSOR_HEIGHT);
    for (int y = 0; y < DEMO_CURSOR_HEIGHT; ++y)
        for (int x = 0; x < DEMO_CURSOR_WIDTH; ++x)
            if (In_Arrow(x - DEMO_CURSOR_HOT_X, y - DEMO_CURSOR_HOT_Y))
                c.put(x, y, Hmx_Pixel(31, Demo_Colour_444(body[0], body[1], body[2])));
    c.outline(Hmx_Pixel(31, 0), true);
    Canvas shadow = c;
    for (int y = 0; y < DEMO_CURSOR_HEIGHT; ++y)
        for (int x = 0; x < DEMO_CURSOR_WIDTH; ++x)
            if (c.get(x, y) == HMX_CLEAR && c.get(x - 2, y - 2) != HMX_CLEAR)
                shadow.put(x, y, Hmx_Pixel(DEMO_CURSOR_SHADOW_SHADE, 0));
    return shadow.pixels();
}
