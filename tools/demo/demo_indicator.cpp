#include "tools/demo/demo_indicator.h"

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"

namespace {

// The palette's entries that a tint colours; the ring is drawn in them.
constexpr int TINTED_WHITE = 252;

// A one-pixel ring of radius r (in half pixels from the centre of the box).
DemoFrame Ring(int r) {
    Canvas c(DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE);
    for (int y = 0; y < DEMO_INDICATOR_SIZE; ++y) {
        for (int x = 0; x < DEMO_INDICATOR_SIZE; ++x) {
            const int dx = 2 * x + 1 - DEMO_INDICATOR_SIZE, dy = 2 * y + 1 - DEMO_INDICATOR_SIZE;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= (r - 2) * (r - 2) && d2 <= r * r) c.put(x, y, TINTED_WHITE);
        }
    }
    return c.pixels();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Indicator_Files() {
    // Paletted, so that the minimap can tint it with each indicator's colour.
    const std::string paletteName(DEMO_INDICATOR_PALETTE,
                                  std::string(DEMO_INDICATOR_PALETTE).find('.'));
    HmxWriter set(DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE, HMX_FLAGS_PALETTED, paletteName);
    ClmWriter palette;
    palette.fill([](int i) { return i == TINTED_WHITE ? 0xFFFFFFu : 0u; });
    for (int f = 0; f < DEMO_INDICATOR_FRAMES; ++f) set.frame(Ring(5 + 2 * f));
    const std::string setName(DEMO_INDICATOR_SET, std::string(DEMO_INDICATOR_SET).find('.'));
    const int half = DEMO_INDICATOR_SIZE / 2;
    return {{DEMO_INDICATOR_SHAPE, Demo_Shape_Of(setName, DEMO_INDICATOR_SIZE, DEMO_INDICATOR_SIZE,
                                                 DEMO_INDICATOR_FRAMES, half, half)
                                       .build()
                                       .str()},
            {DEMO_INDICATOR_SET, set.str()},
            {DEMO_INDICATOR_PALETTE, palette.build().str()}};
}
