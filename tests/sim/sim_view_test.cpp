// torv-sim's view of the demo battle, in this process: drawing a frame
// leaves the digest as it was, and the picture after tick 240 shows the
// local team's units in their kind's colour where they stand, on terrain.
#include "sim/sim_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/support/temp_dir.h"
#include "tools/demo_art.h"
#include "tools/demo_data.h"
#include "tools/demo_defs.h"
#include "tools/demo_orders.h"
#include "world/map/map.h"

namespace {

constexpr u32 PICTURE_TICK = 240;

struct Rgb {
    int r, g, b;
};

Rgb Pixel(const ScreenPicture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

// Within what a 16-bit page and the renderer's rounding leave of a colour.
bool Near(Rgb a, const DemoTunic& t) {
    return std::abs(a.r - t.red) <= 24 && std::abs(a.g - t.green) <= 24 &&
           std::abs(a.b - t.blue) <= 24;
}

bool Black(Rgb a) {
    return a.r < 8 && a.g < 8 && a.b < 8;
}

// The screen point of a map point in the current view.
struct Point {
    int x, y;
};
Point On_Screen(K2Object* o) {
    i16 p[3];
    o->GetPosition(p);
    return {p[0] - CurrentMap->viewLeft, p[1] - CurrentMap->viewTop};
}

class SimView : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Demo_Write_Installation(dir.file("demo"), &error)) << error;
        setenv("RENDER3D", "SOFTWARE", 1);
    }
    void TearDown() override { unsetenv("RENDER3D"); }
    TempDir dir;
};

TEST_F(SimView, PictureShowsTheLocalUnitsAndDrawingChangesNoDigest) {
    SimOptions options;
    options.data = dir.file("demo");
    options.map = "DEMO.MAP";
    options.ticks = PICTURE_TICK;
    options.view = true;
    options.pngAt = PICTURE_TICK;
    options.pngFile = dir.file("view.png");
    const std::vector<Cmd> orders = Demo_Orders();
    Sim_Battle battle;
    ASSERT_TRUE(battle.Begin(options, stderr));
    Sim_View_Start();
    std::size_t next = 0;
    ScreenPicture picture;
    while (GameTick < PICTURE_TICK) {
        battle.Tick(orders, &next);
        const u64 digest = Hash_Game_State();
        ASSERT_TRUE(Sim_View_Picture(&picture));
        ASSERT_EQ(Hash_Game_State(), digest) << "tick " << GameTick;
    }
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);

    // Team 0's worker wears the first tunic: with the view centred on it,
    // the tunic shows within its sprite above where it stands, on terrain.
    K2Object* worker = nullptr;
    for (i32 i = 0; i < MAX_INSTANCES && !worker; ++i)
        if (InstTbl[i] && InstTbl[i]->ID() == Demo_Tribes()[0].worker) worker = InstTbl[i];
    ASSERT_NE(worker, nullptr);
    i16 at[3];
    worker->GetPosition(at);
    Map_CenterViewOn(Pack_XY(at[0], at[1]));
    ASSERT_TRUE(Sim_View_Picture(&picture));
    const Point s = On_Screen(worker);
    ASSERT_TRUE(s.x >= 16 && s.x < 784 && s.y >= 48 && s.y < 470) << s.x << "," << s.y;
    int tunic = 0;
    for (int y = s.y - 48; y <= s.y; ++y)
        for (int x = s.x - 16; x <= s.x + 16; ++x) tunic += Near(Pixel(picture, x, y), DEMO_TUNIC);
    EXPECT_GT(tunic, 40) << "the worker's tunic at " << s.x << "," << s.y;
    EXPECT_FALSE(Black(Pixel(picture, s.x + 20, s.y + 4))) << "terrain by the worker";
}

}  // namespace
