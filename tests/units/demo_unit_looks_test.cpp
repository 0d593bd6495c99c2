// The demo's marker bars show the share of points left: full in the first
// frame, empty in the last, shorter with each frame between.
#include "tools/demo/demo_unit_looks.h"

#include <gtest/gtest.h>

#include "tools/demo/demo_canvas.h"

namespace {

// The length of the fill in the bar's middle row.
int Filled(const DemoFrame& f, std::int32_t fill) {
    int n = 0;
    for (int x = 0; x < DEMO_BAR_WIDTH; ++x)
        if (f[static_cast<std::size_t>(DEMO_BAR_WIDTH + x)] == fill) ++n;
    return n;
}

TEST(DemoUnitLooks, BarsEmptyFrameByFrame) {
    const std::int32_t fill = Demo_Opaque(60, 210, 60);
    const int expected[DEMO_BAR_FRAMES] = {30, 22, 15, 7, 0};
    for (int f = 0; f < DEMO_BAR_FRAMES; ++f)
        EXPECT_EQ(Filled(Demo_Bar_Frame(f, 60, 210, 60), fill), expected[f]) << f;
    // The frame around the fill stays in every frame.
    EXPECT_EQ(Demo_Bar_Frame(4, 60, 210, 60)[0], Demo_Opaque(20, 20, 20));
}

}  // namespace
