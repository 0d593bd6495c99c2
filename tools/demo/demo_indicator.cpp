/*
 * Draws a white ring at four growing radii, packs the drawings as the frames of one sprite set,
 * and returns that set with a shape file that refers to it by name and is centred on the box.
 */
#include "tools/demo/demo_indicator.h"

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"

namespace {

// A one-pixel ring of radius r (in half pixels from the centre of the box).
DemoFrame Ring(int r) {
    Canvas c(DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE);
    const auto white = static_cast<std::uint16_t>(31 << 10 | 31 << 5 | 31);
    for (int y = 0; y < DEMO_INDICATOR_SIZE; ++y) {
        for (int x = 0; x < DEMO_INDICATOR_SIZE; ++x) {
            const int dx = 2 * x + 1 - DEMO_INDICATOR_SIZE, dy = 2 * y + 1 - DEMO_INDICATOR_SIZE;
            const int d2 = dx * dx + dy * dy;
            // Offsets from the centre are odd, in half pixels. With r = 5 the band is 9 to 25: (3,
            // 1) gives 10 and is drawn, (1, 1) gives 2 and stays clear.
            if (d2 >= (r - 2) * (r - 2) && d2 <= r * r) c.put(x, y, Hmx_Pixel(31, white));
        }
    }
    return c.pixels();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Indicator_Files() {
    HmxWriter set(DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE, HMX_FLAG_SHADE);
    // Radii 5, 7, 9 and 11 half pixels; 11 is the outermost pixel centre of a 12-pixel box, so a
    // larger ring would be cut off.
    for (int f = 0; f < DEMO_INDICATOR_FRAMES; ++f) set.frame(Ring(5 + 2 * f));
    const std::string setName(DEMO_INDICATOR_SET, std::string(DEMO_INDICATOR_SET).find('.'));
    const int half = DEMO_INDICATOR_SIZE / 2;
    return {{DEMO_INDICATOR_SHAPE, Demo_Shape_Of(setName, DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE,
                                                 DEMO_INDICATOR_FRAMES, half, half)
                                       .build()
                                       .str()},
            {DEMO_INDICATOR_SET, set.str()}};
}
