/*
 * Draws a bar that empties from right to left as the frame number rises: frame 0 is full, the last
 * one shows only the dark background.
 */
#include "tools/demo/demo_unit_looks.h"

#include "tools/demo/demo_canvas.h"
#include "tools/formats/hmx_writer.h"

namespace {
constexpr int FILL_LEFT = 1;
constexpr int FILL_RIGHT = DEMO_BAR_WIDTH - 2;
}  // namespace

DemoFrame Demo_Bar_Frame(int frame, int red, int green, int blue) {
    Canvas c(DEMO_BAR_WIDTH, DEMO_BAR_HEIGHT);
    c.rect(0, 0, DEMO_BAR_WIDTH - 1, DEMO_BAR_HEIGHT - 1, Demo_Opaque(20, 20, 20));
    const int length = FILL_RIGHT - FILL_LEFT + 1;
    // Multiplies before dividing, since the integer quotient alone would be 0 for every frame but
    // the first.
    const int filled = length * (DEMO_BAR_FRAMES - 1 - frame) / (DEMO_BAR_FRAMES - 1);
    // An empty bar would give a right edge left of FILL_LEFT.
    if (filled > 0)
        c.rect(FILL_LEFT, 1, FILL_LEFT + filled - 1, DEMO_BAR_HEIGHT - 2,
               Demo_Opaque(red, green, blue));
    return c.pixels();
}

std::string Demo_Bar_Set(int red, int green, int blue) {
    HmxWriter set(DEMO_BAR_WIDTH, DEMO_BAR_HEIGHT, 0);
    for (int f = 0; f < DEMO_BAR_FRAMES; ++f) set.frame(Demo_Bar_Frame(f, red, green, blue));
    return set.str();
}
