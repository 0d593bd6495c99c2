#include "tools/demo/demo_glow.h"

#include "tools/demo/demo_canvas.h"
#include "tools/formats/hmx_writer.h"

namespace {

// White at the centre, both brightness and opacity falling off linearly
// with the distance to almost nothing at the rim; additive drawing then
// brightens the blade most along its middle.
DemoFrame Glow_Spot() {
    constexpr int r = DEMO_GLOW_SIZE / 2;
    Canvas c(DEMO_GLOW_SIZE, DEMO_GLOW_SIZE);
    for (int y = 0; y < DEMO_GLOW_SIZE; ++y) {
        for (int x = 0; x < DEMO_GLOW_SIZE; ++x) {
            // Distances of pixel centres, in half pixels.
            const int dx = 2 * x + 1 - DEMO_GLOW_SIZE, dy = 2 * y + 1 - DEMO_GLOW_SIZE;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= 4 * r * r) continue;
            int d = 0;
            while ((d + 1) * (d + 1) <= d2) ++d;
            const int level = 31 - 31 * d / (2 * r);  // 1 at the rim
            const auto v = static_cast<std::uint16_t>(level << 10 | level << 5 | level);
            c.put(x, y, Hmx_Pixel(static_cast<std::uint8_t>(level), v));
        }
    }
    return c.pixels();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Glow_Files() {
    HmxWriter set(DEMO_GLOW_SIZE, DEMO_GLOW_SIZE, HMX_FLAG_SHADE);
    set.frame(Glow_Spot());
    return {{DEMO_GLOW_SET, set.str()}};
}
