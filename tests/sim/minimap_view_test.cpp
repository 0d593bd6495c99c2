// The minimap in torv-sim's view picture of the demo battle: a grey rim
// around the image, the image as the update made it, and the view's white
// frame over it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "control/minimap/minimap.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/view_picture.h"
#include "tests/support/child_process.h"

namespace {

class MiniMapView : public DemoViewTest {};

// The slack of 12 covers colour bits lost in 5-6-5: white comes back as 248, 252, 248, at most 7
// off 255.
bool Near(ViewRgb a, int r, int g, int b) {
    return std::abs(a.r - r) <= 12 && std::abs(a.g - g) <= 12 && std::abs(a.b - b) <= 12;
}

// Runs in the child process. A failed ASSERT only returns from here, so the caller still has to
// ask for the failure.
void Check_MiniMap_Picture(const TempDir& dir) {
    SimOptions options = Demo_Battle_Options(dir.file("demo"));
    options.view = true;
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    std::size_t next = 0;
    const std::vector<Cmd> none;
    while (GameTick < 40) battle.Tick(none, &next);
    ScreenPicture picture;
    ASSERT_TRUE(Sim_View_Picture(&picture));
    const MiniMap& m = *gMiniMap;
    const i32 midY = MiniMap_OriginY + m.height / 2;
    EXPECT_TRUE(Near(View_Pixel(picture, MiniMap_OriginX - 1, midY), 128, 128, 128));
    EXPECT_TRUE(Near(View_Pixel(picture, MiniMap_OriginX + m.width, midY), 128, 128, 128));
    ASSERT_GT(m.frameWidth, 0);
    EXPECT_TRUE(Near(View_Pixel(picture, m.frameLeft, m.frameTop), 255, 255, 255));
    // The frame's right and bottom are inclusive: that pixel itself is white.
    EXPECT_TRUE(Near(View_Pixel(picture, m.frameRight, m.frameBottom), 255, 255, 255));
    // Inside the image, below the frame: the update's pixels, 5-6-5 each.
    int same = 0, looked = 0;
    // Starting two rows down leaves out the frame's bottom line and the row beneath it.
    for (i32 y = m.frameBottom + 2; y < MiniMap_OriginY + m.height; ++y)
        for (i32 x = MiniMap_OriginX; x < MiniMap_OriginX + m.width; ++x, ++looked) {
            const u16 p = m.image[(y - MiniMap_OriginY) * m.width + (x - MiniMap_OriginX)];
            same += Near(View_Pixel(picture, x, y), (p >> 11) << 3, ((p >> 5) & 63) << 2,
                         (p & 31) << 3);
        }
    // Without this, a frame reaching the image's bottom would leave no rows and 0 == 0 would pass.
    EXPECT_GT(looked, 100);
    EXPECT_EQ(same, looked);
}

TEST_F(MiniMapView, ThePictureShowsTheRimTheImageAndTheViewFrame) {
    const ChildResult r = Run_In_Child([&] {
        Check_MiniMap_Picture(dir);
        std::fflush(nullptr);
        // Failures recorded in the child don't reach the parent's test, so the exit status carries
        // them; _Exit flushes no streams, hence the flush before it.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << "\n" << r.out << r.err;
}

}  // namespace
